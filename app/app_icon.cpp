// A clock face on a blue tile, with an orange arrow turning around it: time in,
// time out.
#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

QImage DrawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0); // the coordinates below are on the 48 x 48 grid

    QLinearGradient tile(0, 0, 0, 48);
    tile.setColorAt(0, QColor(0x2B, 0x7B, 0xE4));
    tile.setColorAt(1, QColor(0x16, 0x4E, 0xA6));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);

    // The arrow: three quarters of a ring around the face, with its head.
    QPen ring(QColor(0xFF, 0xA5, 0x2E), 3.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const QRectF ringRect(8, 8, 32, 32);
    p.drawArc(ringRect, 100 * 16, 290 * 16);
    const QPointF tip(24 + 16 * qCos(qDegreesToRadians(30.0)), 24 - 16 * qSin(qDegreesToRadians(30.0)));
    QPainterPath head;
    head.moveTo(tip + QPointF(4.5, -4.0));
    head.lineTo(tip + QPointF(-1.0, 5.5));
    head.lineTo(tip + QPointF(-6.0, -2.5));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xA5, 0x2E));
    p.drawPath(head);

    // The face, and hands at 13:14.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 11, 11);
    p.setPen(QPen(QColor(0x1B, 0x2A, 0x41), 2.4, Qt::SolidLine, Qt::RoundCap));
    auto hand = [&](double degreesFromTwelve, double length) {
        const double a = qDegreesToRadians(degreesFromTwelve);
        p.drawLine(QPointF(24, 24), QPointF(24 + length * qSin(a), 24 - length * qCos(a)));
    };
    hand(30 * 1 + 14 * 0.5, 5.5); // hour hand
    hand(14 * 6, 8.5);            // minute hand
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(QPointF(24, 24), 1.6, 1.6);
    p.end();
    return image;
}
