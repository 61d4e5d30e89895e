// The relay pictures: the twelve relay icons in on and off pairs, the two
// contact drawings of the relay setup and the relay module.
#include "res/Bitmaps.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace res {

namespace {

const QColor kLine(0x30, 0x38, 0x42);
const QColor kMetal(0xb8, 0xc0, 0xc8);
const QColor kOff(0x6c, 0x72, 0x78);
const QColor kLit(0xe8, 0x2a, 0x22);
const QColor kGlow(0xff, 0xd2, 0x3c);
const QColor kFlow(0x2f, 0x8f, 0xe0);
const QColor kOnGreen(0x2a, 0xb0, 0x4c);
const QColor kOffRed(0xcc, 0x30, 0x2a);

// This is the outline pen of these drawings: 4 wide in the line colour unless a call asks
// otherwise.
QPen Line(qreal width = 4.0, const QColor& colour = kLine)
{
    return RoundPen(width, colour);
}

void Rays(QPainter& p, QPointF centre, qreal inner, qreal outer, const QColor& colour)
{
    // Draws eight rays 45 degrees apart, starting at 22.5 degrees, so none points straight up,
    // down or sideways.
    p.setPen(Line(5, colour));
    for (int i = 0; i < 8; ++i) {
        // QLineF angles count counter-clockwise from three o'clock, and setAngle keeps a line's
        // length. So the ray ends at outer from the centre, and from, turned to the same angle,
        // gives the inner end. For Lamp each ray runs from 36 to 46 away, starting 8 beyond the
        // glass of radius 28.
        QLineF ray(centre, centre + QPointF(outer, 0));
        ray.setAngle(i * 45.0 + 22.5);
        QLineF from(centre, centre + QPointF(inner, 0));
        from.setAngle(ray.angle());
        p.drawLine(from.p2(), ray.p2());
    }
}

void Lamp(QPainter& p, bool bLit)
{
    // The rays come first so that everything drawn later paints over them.
    if (bLit)
        Rays(p, {50, 46}, 36, 46, kGlow);
    p.setPen(Line(4));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(30, 74, 40, 18), 4, 4);
    // The gradient's centre sits up and to the left of the glass centre (50, 46), which puts a
    // highlight there. A lit lamp gets the brighter highlight.
    QRadialGradient glass(QPointF(42, 36), 34);
    const QColor body = bLit ? kLit : kOff;
    glass.setColorAt(0.0, body.lighter(bLit ? 190 : 140));
    glass.setColorAt(0.6, body);
    glass.setColorAt(1.0, body.darker(150));
    p.setBrush(glass);
    p.drawEllipse(QRectF(22, 18, 56, 56));
}

void Bulb(QPainter& p, bool bLit)
{
    if (bLit)
        Rays(p, {50, 40}, 34, 46, kGlow);
    QPainterPath glass;
    // The glass outline runs from the left of the neck at y 66, up round the top at y 10, and back
    // down to the neck's right at x 62. Closing the path joins the neck.
    glass.moveTo(38, 66);
    glass.cubicTo(38, 54, 22, 50, 22, 36);
    glass.cubicTo(22, 20, 35, 10, 50, 10);
    glass.cubicTo(65, 10, 78, 20, 78, 36);
    glass.cubicTo(78, 50, 62, 54, 62, 66);
    glass.closeSubpath();
    p.setPen(Line(4));
    p.setBrush(bLit ? QColor(0xff, 0xe6, 0x6e) : QColor(0xe4, 0xe8, 0xec));
    p.drawPath(glass);
    p.setBrush(Qt::NoBrush);
    // The filament is two leads from the neck up to y 40, joined by a bar. It is orange when lit
    // and grey when off.
    p.setPen(Line(3, bLit ? QColor(0xd0, 0x70, 0x10) : kOff));
    p.drawLine(QPointF(44, 64), QPointF(47, 40));
    p.drawLine(QPointF(56, 64), QPointF(53, 40));
    p.drawLine(QPointF(47, 40), QPointF(53, 40));
    p.setPen(Line(4));
    p.setBrush(kMetal);
    // The metal cap covers the neck from y 66 to 86, with two thread lines across it and the
    // contact below.
    p.drawRect(QRectF(38, 66, 24, 20));
    p.drawLine(QPointF(38, 73), QPointF(62, 73));
    p.drawLine(QPointF(38, 80), QPointF(62, 80));
    p.setBrush(kLine);
    p.drawRoundedRect(QRectF(44, 86, 12, 6), 2, 2);
}

void Blower(QPainter& p, bool bRunning)
{
    p.setPen(Line(4));
    p.setBrush(QColor(0xdd, 0xe3, 0xe8));
    p.drawEllipse(QRectF(8, 22, 60, 60));
    p.drawRect(QRectF(38, 22, 34, 18));
    const QColor blade = bRunning ? kFlow : kOff;
    p.setBrush(blade);
    p.setPen(Line(3));
    // Four vanes are drawn 90 degrees apart about the hub at (38, 52). A running blower is turned
    // a further 20 degrees so that its two images differ. save and restore keep each turn from
    // adding to the one before.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(38, 52);
        p.rotate(i * 90.0 + (bRunning ? 20.0 : 0.0));
        QPainterPath vane;
        vane.moveTo(0, 0);
        vane.cubicTo(4, -10, 14, -20, 6, -24);
        vane.cubicTo(-2, -22, -4, -10, 0, 0);
        p.drawPath(vane);
        p.restore();
    }
    p.setBrush(kLine);
    p.drawEllipse(QPointF(38, 52), 4, 4);
    if (bRunning) {
        p.setPen(Line(4, kFlow));
        p.setBrush(Qt::NoBrush);
        // Three air streaks, 11 apart, are drawn right of the outlet, only while the blower runs.
        for (int i = 0; i < 3; ++i) {
            QPainterPath air;
            const qreal y = 14 + i * 11;
            air.moveTo(76, y + 10);
            air.cubicTo(82, y + 4, 86, y + 14, 94, y + 8);
            p.drawPath(air);
        }
    }
}

void Valve(QPainter& p, bool bOpen)
{
    p.setPen(Line(4));
    p.setBrush(kMetal);
    p.drawRect(QRectF(4, 56, 92, 20));
    // The open valve shows the pipe filled with water, inset two pixels inside the pipe outline.
    // Two arrows at x 14 and 74 have their heads at x + 10, pointing right.
    if (bOpen) {
        p.setPen(Qt::NoPen);
        p.setBrush(kFlow);
        p.drawRect(QRectF(6, 61, 88, 10));
        p.setPen(Line(3, Qt::white));
        for (const qreal x : {14.0, 74.0}) {
            p.drawLine(QPointF(x, 66), QPointF(x + 10, 66));
            p.drawLine(QPointF(x + 6, 62), QPointF(x + 10, 66));
            p.drawLine(QPointF(x + 6, 70), QPointF(x + 10, 66));
        }
    }
    // Two triangles that meet at the pipe's centre (50, 66) make the valve body.
    QPainterPath body;
    body.moveTo(30, 48);
    body.lineTo(50, 66);
    body.lineTo(30, 84);
    body.closeSubpath();
    body.moveTo(70, 48);
    body.lineTo(50, 66);
    body.lineTo(70, 84);
    body.closeSubpath();
    p.setPen(Line(4));
    p.setBrush(bOpen ? kOnGreen : kOffRed);
    p.drawPath(body);
    p.drawLine(QPointF(50, 66), QPointF(50, 26));
    p.setBrush(bOpen ? kOnGreen : kOffRed);
    // The handle lies along the pipe when the valve is open and across it when closed.
    p.drawRoundedRect(bOpen ? QRectF(30, 18, 40, 10) : QRectF(45, 8, 10, 30), 4, 4);
}

void Pump(QPainter& p, bool bRunning)
{
    p.setPen(Line(4));
    p.setBrush(kMetal);
    p.drawRect(QRectF(4, 60, 22, 16));
    p.drawRect(QRectF(60, 14, 16, 22));
    p.drawRect(QRectF(24, 84, 52, 8));
    p.setBrush(QColor(0xdd, 0xe3, 0xe8));
    p.drawEllipse(QRectF(18, 26, 64, 64));
    const QColor rotor = bRunning ? kOnGreen : kOffRed;
    p.setBrush(rotor);
    p.setPen(Line(3));
    // Three vanes are drawn 120 degrees apart about the casing centre (50, 58), and restore undoes
    // each turn.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(50, 58);
        p.rotate(i * 120.0);
        QPainterPath vane;
        vane.moveTo(0, 0);
        vane.cubicTo(10, -6, 20, -16, 18, -24);
        vane.cubicTo(8, -22, 0, -12, 0, 0);
        p.drawPath(vane);
        p.restore();
    }
    p.setBrush(kLine);
    p.drawEllipse(QPointF(50, 58), 5, 5);
    if (bRunning) {
        p.setPen(Line(4, kOnGreen));
        p.setBrush(Qt::NoBrush);
        // drawArc takes its angles in sixteenths of a degree. This draws a 60 degree arc,
        // counter-clockwise from 100 degrees, on a circle of radius 40 around the casing's centre,
        // 8 outside the casing.
        p.drawArc(QRectF(10, 18, 80, 80), 100 * 16, 60 * 16);
    }
}

void Lever(QPainter& p, bool bThrown)
{
    p.setPen(Line(4));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(12, 70, 76, 20), 4, 4);
    p.setBrush(QColor(0x80, 0x88, 0x90));
    // With start 0 and a span of 180 degrees, the chord is the upper half of the ellipse, forming
    // the housing over the pivot.
    p.drawChord(QRectF(32, 56, 36, 30), 0, 180 * 16);
    const QPointF pivot(50, 70);
    // When thrown, the knob is up to the right and green; otherwise it is up to the left and red.
    const QPointF knob = bThrown ? QPointF(80, 22) : QPointF(20, 22);
    p.setPen(Line(7));
    p.drawLine(pivot, knob);
    p.setPen(Line(4));
    p.setBrush(bThrown ? kOnGreen : kOffRed);
    p.drawEllipse(knob, 11, 11);
}

// A relay's contacts: the common blade touching the normally-open terminal
// (energised) or the normally-closed one, and a lamp on the open side.
void Contacts(QPainter& p, bool bEnergised)
{
    p.setPen(Line(4));
    p.setBrush(kMetal);
    const QPointF common(16, 60);
    const QPointF no(60, 32);
    const QPointF nc(60, 78);
    for (const QPointF& pt : {common, no, nc})
        p.drawEllipse(pt, 6, 6);
    p.setPen(Line(5));
    p.drawLine(common, bEnergised ? no : nc);
    p.setPen(Line(3));
    // The normally-open lead ends at x 74, the lamp's left edge (centre 84, radius 10), so the
    // lamp hangs on the NO side. The normally-closed lead runs on to x 90.
    p.drawLine(no + QPointF(6, 0), QPointF(74, 32));
    p.drawLine(nc + QPointF(6, 0), QPointF(90, 78));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // The text takes the pen's colour, here the line colour left on the painter by the lead lines.
    p.drawText(QRectF(44, 6, 34, 16), Qt::AlignCenter, QStringLiteral("NO"));
    p.drawText(QRectF(44, 84, 34, 16), Qt::AlignCenter, QStringLiteral("NC"));
    QRadialGradient glass(QPointF(82, 28), 14);
    const QColor lamp = bEnergised ? kLit : kOff;
    glass.setColorAt(0.0, lamp.lighter(170));
    glass.setColorAt(1.0, lamp);
    p.setPen(Line(3));
    p.setBrush(glass);
    p.drawEllipse(QPointF(84, 32), 10, 10);
}

void RelayModule(QPainter& p)
{
    p.setPen(Line(2));
    p.setBrush(QColor(0x2c, 0x5e, 0x3a));
    p.drawRoundedRect(QRectF(4, 14, 92, 72), 4, 4);
    p.setBrush(QColor(0x1e, 0x6f, 0xc8));
    // Two relays 30 apart span x 12 to 66, leaving room for the white switch block at the right.
    for (int i = 0; i < 2; ++i)
        p.drawRect(QRectF(12 + i * 30, 26, 24, 28));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRect(QRectF(72, 24, 18, 16));
    p.setBrush(kLine);
    p.drawRect(QRectF(76, 30, 10, 6));
    p.setBrush(QColor(0x2c, 0x8a, 0x2c));
    // Eight terminals at pitch 10, with each screw head at the middle of its 8-wide block.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(10 + i * 10, 68, 8, 12));
    p.setBrush(kMetal);
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(QPointF(14 + i * 10, 74), 2, 2);
    const QColor leds[] = {kLit, kOnGreen, kGlow};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(leds[i]);
        p.drawEllipse(QPointF(76 + i * 6, 52), 2.5, 2.5);
    }
}

} // namespace

// Each icon pair puts the on image at the even offset and the off image at the odd one. The
// contact drawings are made square at 64, and the module at 120 by 90, the size of the device
// pictures.
QPixmap LoadRelayBitmap(unsigned nID)
{
    constexpr int kIcon = 48;
    switch (nID) {
    case IDB_CONTACTS_NC: return RenderGlyph(64, 64, [](QPainter& p) { Contacts(p, false); });
    case IDB_CONTACTS_NO: return RenderGlyph(64, 64, [](QPainter& p) { Contacts(p, true); });
    case IDB_RELAY_MODULE: return RenderGlyph(120, 90, RelayModule);
    case IDB_RELAY_ICON_FIRST + 0: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Lamp(p, true); });
    case IDB_RELAY_ICON_FIRST + 1: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Lamp(p, false); });
    case IDB_RELAY_ICON_FIRST + 2: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Bulb(p, true); });
    case IDB_RELAY_ICON_FIRST + 3: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Bulb(p, false); });
    case IDB_RELAY_ICON_FIRST + 4: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Blower(p, true); });
    case IDB_RELAY_ICON_FIRST + 5: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Blower(p, false); });
    case IDB_RELAY_ICON_FIRST + 6: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Valve(p, true); });
    case IDB_RELAY_ICON_FIRST + 7: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Valve(p, false); });
    case IDB_RELAY_ICON_FIRST + 8: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Pump(p, true); });
    case IDB_RELAY_ICON_FIRST + 9: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Pump(p, false); });
    case IDB_RELAY_ICON_FIRST + 10: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Lever(p, true); });
    case IDB_RELAY_ICON_FIRST + 11: return RenderGlyph(kIcon, kIcon, [](QPainter& p) { Lever(p, false); });
    default: break;
    }
    // Icons 5 to 12 drawn large for the relay module view.
    constexpr int kLarge = 72;
    // The large pictures follow the icon pairs in the same on-then-off order, starting with the
    // blower.
    switch (nID) {
    case IDB_RELAY_PICTURE_FIRST + 0: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Blower(p, true); });
    case IDB_RELAY_PICTURE_FIRST + 1: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Blower(p, false); });
    case IDB_RELAY_PICTURE_FIRST + 2: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Valve(p, true); });
    case IDB_RELAY_PICTURE_FIRST + 3: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Valve(p, false); });
    case IDB_RELAY_PICTURE_FIRST + 4: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Pump(p, true); });
    case IDB_RELAY_PICTURE_FIRST + 5: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Pump(p, false); });
    case IDB_RELAY_PICTURE_FIRST + 6: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Lever(p, true); });
    case IDB_RELAY_PICTURE_FIRST + 7: return RenderGlyph(kLarge, kLarge, [](QPainter& p) { Lever(p, false); });
    // Any id not matched here goes to the device pictures, which give a null pixmap for an id they
    // do not know either.
    default: return LoadDeviceBitmap(nID);
    }
}

} // namespace res
