// Writes the program's icon for the desktop's icon theme: one PNG per size
// and an SVG, all painted by the same function as the window icon.
//
//   make-icons OUTDIR NAME
// writes OUTDIR/hicolor/SxS/apps/NAME.png and OUTDIR/hicolor/scalable/apps/NAME.svg.

// qt
#include "qt/ProgramIcon.h"

// Qt
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

// std
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make-icons OUTDIR NAME\n");
        return 2;
    }
    // Painting needs no window system; the offscreen platform keeps it so.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]) + "/hicolor";
    const QString name = QString::fromLocal8Bit(argv[2]);

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            quorvex::paintProgramIcon(painter, size);
        }
        if (!QDir().mkpath(dir) || !image.save(dir + "/" + name + ".png")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }

    const QString dir = outDir + "/scalable/apps";
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(dir));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(dir + "/" + name + ".svg");
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Quorvex"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(dir));
        return 1;
    }
    quorvex::paintProgramIcon(painter, 32);
    return painter.end() ? 0 : 1;
}
