#include "ProgramPart.h"

// Qt
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace quorvex {

QFunctionPointer resolvePartFunction(const char* name, const char* symbol)
{
    const QString fileName = QStringLiteral("lib%1.so").arg(QLatin1String(name));
    const QString places[] = {
        // Installed: the parts' folder, relative to the program's.
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUORVEX_PARTS_RELATIVE_DIR)),
        // Built: the folder the build puts them in, for the program and its tests.
        QStringLiteral(QUORVEX_PARTS_BUILD_DIR),
    };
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
