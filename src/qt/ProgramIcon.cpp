/*
 * Draws the program's icon from plain shapes, back to front, so that later ones cover earlier
 * ones. paintProgramIcon() works on the painter it is given and restores its state;
 * drawProgramIcon() runs it on a transparent pixmap.
 */
#include "ProgramIcon.h"

// Qt
#include <QPainter>
#include <QPainterPath>

namespace quorvex {

void paintProgramIcon(QPainter& painter, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32 x 32 grid and scaled, so every size keeps the proportions.
    painter.scale(size / 32.0, size / 32.0);

    // Two patch cards behind the instrument.
    painter.setPen(QPen(QColor(40, 60, 110), 1.0));
    painter.setBrush(QColor(120, 160, 230));
    painter.drawRoundedRect(QRectF(9.5, 1.5, 19, 14), 2, 2);
    painter.setBrush(QColor(170, 200, 250));
    painter.drawRoundedRect(QRectF(5.5, 4.5, 19, 14), 2, 2);
    painter.setPen(QPen(QColor(40, 60, 110), 1.2));
    painter.drawLine(QPointF(8.5, 9), QPointF(20, 9));
    painter.drawLine(QPointF(8.5, 13), QPointF(16, 13));

    // The instrument's body.
    painter.setPen(QPen(QColor(30, 30, 30), 1.0));
    painter.setBrush(QColor(60, 60, 66));
    painter.drawRoundedRect(QRectF(1.5, 15.5, 29, 15), 2, 2);
    painter.setBrush(QColor(230, 120, 40));
    painter.drawRect(QRectF(4, 17.5, 6, 2));

    // White keys, then the black keys over them.
    painter.setPen(QPen(QColor(30, 30, 30), 0.6));
    painter.setBrush(Qt::white);
    // Seven white keys share the 26 units from x = 3 to 29, about 3.71 each.
    const qreal keyWidth = 26.0 / 7.0;
    for (int key = 0; key < 7; ++key)
        painter.drawRect(QRectF(3 + key * keyWidth, 21, keyWidth, 8));
    painter.setBrush(QColor(20, 20, 20));
    // Each black key is centred on the right edge of the white key with that number: for 0 the
    // edge is at 6.71, so it spans 5.61 to 7.81.
    for (int key : {0, 1, 3, 4, 5})
        painter.drawRect(QRectF(3 + (key + 1) * keyWidth - 1.1, 21, 2.2, 4.8));
    painter.restore();
}

QPixmap drawProgramIcon(int size, qreal devicePixelRatio)
{
    // A size of 16 at ratio 2 allocates 32 x 32 pixels, while the painter still counts from 0 to
    // 16.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintProgramIcon(painter, size);
    return pixmap;
}

} // namespace quorvex
