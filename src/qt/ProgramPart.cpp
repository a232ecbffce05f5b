#include "ProgramPart.h"

// Qt
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace quorvex {

QFunctionPointer resolvePartFunction(const char* name, const char* symbol)
{
    const QString fileName = QStringLiteral("lib%1.so").arg(QLatin1String(name));
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    // Installed: the parts' folder, relative to the program's.
    QStringList places{QDir(programDir).filePath(QStringLiteral(QUORVEX_PARTS_RELATIVE_DIR))};
    // Built: the folder the build puts them in, for the program and its tests,
    // but only for a program that runs from that build. An installed program
    // never loads code from the folder it was built in, which may be anyone's.
    const QString buildRoot = QDir(QStringLiteral(QUORVEX_BUILD_ROOT)).canonicalPath();
    if (!buildRoot.isEmpty() && (programDir == buildRoot || programDir.startsWith(buildRoot + QLatin1Char('/'))))
        places.append(QStringLiteral(QUORVEX_PARTS_BUILD_DIR));
    for (const QString& place : places) {
        const QString path = QDir(place).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // A QLibrary does not unload its library when it goes; the part stays.
        QLibrary library(path);
        if (library.load())
            return library.resolve(symbol);
    }
    return nullptr;
}

} // namespace quorvex
