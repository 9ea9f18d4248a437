/*
 * Draws the device-tree and rename icons at run time on transparent 16-pixel pixmaps and hands
 * them out by name. icon() looks in a function-local cache first, so each name is drawn once and
 * then reused for the rest of the run. A name it does not know gets an empty icon and is not
 * cached. Controller names are a digit 0, 1 or 2, and an underscore after the digit adds the
 * corner mark.
 */
#include "deviceicons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kesta {

namespace {

// Side of every icon in pixels; all drawing coordinates below assume this 16x16 canvas.
constexpr int kSize = 16;

QPixmap canvas()
{
    QPixmap pm(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is filled transparent first and only the drawn
    // shapes show.
    pm.fill(Qt::transparent);
    return pm;
}

// Converter: a small board with an arrow from left to right.
QPixmap drawConverter()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2E, 0x6B, 0x30), 1));
    p.setBrush(QColor(0x8B, 0xC3, 0x4A));
    // Half-pixel coordinates put the one-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(4, 8), QPointF(11, 8));
    p.drawLine(QPointF(8.5, 5.5), QPointF(11, 8));
    p.drawLine(QPointF(8.5, 10.5), QPointF(11, 8));
    return pm;
}

// Hub: a box with three lines leaving it downwards.
QPixmap drawHub()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(0x1F, 0x4E, 0x8C);
    p.setPen(QPen(dark, 1.2));
    p.drawLine(QPointF(3, 9), QPointF(3, 14));
    p.drawLine(QPointF(8, 9), QPointF(8, 14));
    p.drawLine(QPointF(13, 9), QPointF(13, 14));
    p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
    p.setPen(QPen(dark, 1));
    p.setBrush(QColor(0x64, 0x9B, 0xE0));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4.5, 5), 1, 1);
    p.drawEllipse(QPointF(8, 5), 1, 1);
    p.drawEllipse(QPointF(11.5, 5), 1, 1);
    return pm;
}

// Controller: a door-like panel with a digit; the "_" variants carry an
// orange corner mark (the device reports an access-point mode).
QPixmap drawController(QChar digit, bool apMode)
{
    QColor fill;
    // Any digit other than 1 and 2 gets the default fill; icon() passes only 0, 1 or 2.
    switch (digit.unicode()) {
    case '1': fill = QColor(0x42, 0x85, 0xF4); break;
    case '2': fill = QColor(0x2E, 0x9E, 0x5B); break;
    default: fill = QColor(0x78, 0x86, 0x93); break;
    }
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is a darker shade of the fill, so each digit's panel has a matching border.
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 2, 2);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2.5, 0.5, 11, 15), Qt::AlignCenter, QString(digit));
    if (apMode) {
        p.setPen(QPen(QColor(0x8A, 0x4B, 0x00), 0.8));
        p.setBrush(QColor(0xFF, 0x98, 0x00));
        QPainterPath tri;
        // The triangle covers the bottom-right corner, from (9.5, 15.5) to (15.5, 9.5), over the
        // panel's lower right.
        tri.moveTo(9.5, 15.5);
        tri.lineTo(15.5, 15.5);
        tri.lineTo(15.5, 9.5);
        tri.closeSubpath();
        p.drawPath(tri);
    }
    return pm;
}

// Rename: a pencil.
QPixmap drawPencil()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotating about the centre (8, 8) lets the pencil be drawn upright in local coordinates and
    // shown diagonally.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 0.8));
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawRect(QRectF(-2.5, -7, 5, 10));
    p.setBrush(QColor(0xF4, 0x8F, 0xB1));
    p.drawRect(QRectF(-2.5, -8.5, 5, 1.8));
    QPainterPath tip;
    tip.moveTo(-2.5, 3);
    tip.lineTo(2.5, 3);
    tip.lineTo(0, 7.5);
    tip.closeSubpath();
    p.setBrush(QColor(0xF5, 0xDE, 0xB3));
    p.drawPath(tip);
    return pm;
}

} // namespace

QIcon DeviceIcons::icon(const QString &name)
{
    // Function-local static: filled on the first request for each name and kept for the rest of
    // the run.
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm;
    if (name == QLatin1String("pr"))
        pm = drawConverter();
    else if (name == QLatin1String("hub"))
        pm = drawHub();
    else if (name == QLatin1String("rename"))
        pm = drawPencil();
    else if (name.size() >= 1 && name.size() <= 2 && QStringLiteral("012").contains(name.at(0))
             && (name.size() == 1 || name.at(1) == QLatin1Char('_')))
        pm = drawController(name.at(0), name.size() == 2);
    else
        return {};
    QIcon icon(pm);
    cache.insert(name, icon);
    return icon;
}

} // namespace kesta
