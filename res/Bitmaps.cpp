/*
 * Draws every picture of the program with QPainter from code, with no image files, and hands each
 * one out by the resource id that LoadBitmap receives. Each drawing function paints on a 100 x 100
 * canvas. Render scales that canvas to the size asked for, and Strip puts several renders side by
 * side for the lists and bars. Composite pictures reuse smaller drawings through Inset, Table or
 * by drawing one after another, so later calls paint over earlier ones. Ids that the switch does
 * not handle go on to LoadRelayBitmap.
 */
#include "res/Bitmaps.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <functional>

namespace res {

namespace {

// Glyphs are drawn on a 100 x 100 canvas and scaled to the image size.
using Glyph = std::function<void(QPainter&)>;

// The shared palette. Drawings take their colours from here unless they pass their own QColor, and
// InkPen falls back to kInk.
const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kPaper(0xfa, 0xfb, 0xfc);
const QColor kAccent(0x1f, 0x7a, 0xc8);
const QColor kWarm(0xe0, 0x6a, 0x2b);
const QColor kCool(0x2b, 0x9a, 0xe0);
const QColor kGreen(0x2e, 0xa0, 0x4a);
const QColor kRed(0xd2, 0x32, 0x2d);
const QColor kYellow(0xf2, 0xc2, 0x1b);

// Width is in canvas units, not pixels. At a 16 x 16 render the default width of 6 becomes about 1
// pixel, and at 48 x 48 it becomes about 3.
QPen InkPen(qreal width = 6.0, const QColor& colour = kInk)
{
    return RoundPen(width, colour);
}

// Width and height scale separately, so a canvas drawn for a square is stretched when the sizes
// differ. The 150 x 200 StatArt is scaled 1.5 across and 2.0 down.
QPixmap Render(int nWidth, int nHeight, const Glyph& glyph)
{
    QPixmap pixmap(nWidth, nHeight);
    // A new QPixmap's contents are undefined. Filling it first makes the areas the glyph leaves
    // unpainted transparent rather than random.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, a 32 x 32 render scales by 0.32, so the canvas point (50, 50) lands at pixel
    // (16, 16).
    p.scale(nWidth / 100.0, nHeight / 100.0);
    glyph(p);
    return pixmap;
}

// Each glyph is rendered on its own at nSize and placed in the strip in vector order. StripImage
// can therefore cut image i back out at x = i * nSize.
QPixmap Strip(int nSize, const std::vector<Glyph>& glyphs)
{
    // Eight toolbar glyphs at 16 give a 128 x 16 strip, and the last one starts at x 112. An empty
    // vector gives a zero-width pixmap.
    QPixmap strip(nSize * static_cast<int>(glyphs.size()), nSize);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (size_t i = 0; i < glyphs.size(); ++i)
        p.drawPixmap(static_cast<int>(i) * nSize, 0, Render(nSize, nSize, glyphs[i]));
    return strip;
}

// Draws the status lamp.
void Ball(QPainter& p, const QColor& colour)
{
    // The gradient's centre sits up and left of the circle's centre (50, 50). The lighter tint is
    // therefore off-centre, and the colour darkens out to radius 62, which reaches past the
    // 42-unit circle on the far side.
    QRadialGradient gradient(QPointF(38, 34), 62);
    gradient.setColorAt(0.0, colour.lighter(175));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1.0, colour.darker(160));
    p.setPen(QPen(colour.darker(200), 4));
    p.setBrush(gradient);
    p.drawEllipse(QRectF(8, 8, 84, 84));
}

// The triangle is drawn first so the mark on top stays visible.
void Warning(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(50, 6);
    triangle.lineTo(95, 92);
    triangle.lineTo(5, 92);
    triangle.closeSubpath();
    p.setPen(InkPen(5, QColor(0x80, 0x60, 0x00)));
    p.setBrush(kYellow);
    p.drawPath(triangle);
    p.setPen(InkPen(11, kInk));
    p.drawLine(QPointF(50, 36), QPointF(50, 62));
    // With the round cap from RoundPen, a point drawn with an 11-wide pen shows as a round dot of
    // that size.
    p.drawPoint(QPointF(50, 78));
}

// bRound picks the round dial with a warm pointer, used for the IP thermostat (tree image 10,
// shortcuts, splash, banner, program icon). Otherwise it draws a rectangular display with two
// accent bars, used for the wired thermostat (tree image 2, ProbeStats).
void Thermostat(QPainter& p, bool bRound)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(12, 8, 76, 84), 14, 14);
    if (bRound) {
        p.setBrush(QColor(0xdc, 0xea, 0xf7));
        p.drawEllipse(QRectF(24, 20, 52, 52));
        p.setPen(InkPen(7, kWarm));
        p.drawLine(QPointF(50, 46), QPointF(64, 32));
    } else {
        p.setBrush(QColor(0xdc, 0xea, 0xf7));
        p.drawRect(QRectF(24, 20, 52, 30));
        p.setPen(InkPen(6, kAccent));
        p.drawLine(QPointF(32, 66), QPointF(44, 66));
        p.drawLine(QPointF(56, 66), QPointF(68, 66));
    }
}

// The walls and door are drawn before and after the roof, so the door is painted over the wall
// outline.
void House(QPainter& p)
{
    QPainterPath roof;
    roof.moveTo(6, 48);
    roof.lineTo(50, 10);
    roof.lineTo(94, 48);
    p.setPen(InkPen(6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(18, 44, 64, 48));
    // The roof is an open path. Any brush would fill the triangle it implies, so the brush is
    // cleared before it is drawn.
    p.setBrush(Qt::NoBrush);
    p.setPen(InkPen(8, kRed));
    p.drawPath(roof);
    p.setPen(InkPen(5));
    p.setBrush(kAccent);
    p.drawRect(QRectF(42, 62, 18, 30));
}

// A wall thermostat seen from the front; the program writes the temperature
// into its display window (x 40 to 63, y 30 to 45 of the canvas).
void StatArt(QPainter& p)
{
    // A vertical gradient across the whole canvas height shades the case from top to bottom.
    QLinearGradient body(0, 0, 0, 100);
    body.setColorAt(0.0, kPaper);
    body.setColorAt(1.0, QColor(0xd9, 0xde, 0xe4));
    p.setPen(InkPen(2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 4, 84, 92), 10, 8);
    p.setBrush(QColor(0xc8, 0xe0, 0xc8));
    p.setPen(InkPen(1.5));
    // Draws the display window that the program writes the temperature into. It is the only
    // green-tinted area.
    p.drawRoundedRect(QRectF(36, 27, 31, 21), 3, 3);
    p.setPen(InkPen(2, kInk));
    p.setBrush(QColor(0xee, 0xf1, 0xf4));
    // Three buttons, 14 wide and 19 apart, at x 24, 43 and 62.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(24 + i * 19, 62, 14, 8), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(46, 80, 8, 6));
}

// The band colour is the only difference between the calendar pictures. The tree uses kWarm for
// vacations and events and, through Schedule, kAccent, kGreen or kCool for the schedule kinds.
void Calendar(QPainter& p, const QColor& band)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(10, 14, 80, 78), 8, 8);
    p.setBrush(band);
    p.drawRect(QRectF(10, 14, 80, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // A 3 x 4 grid of day cells, 9 x 8 each, on steps of 17 across and 15 down, starting below the
    // band.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(20 + col * 17, 44 + row * 15, 9, 8));
}

void Clock(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(8, 8, 84, 84));
    p.drawLine(QPointF(50, 50), QPointF(50, 22));
    p.setPen(InkPen(6, kRed));
    p.drawLine(QPointF(50, 50), QPointF(70, 62));
}

// The bell body is drawn as two mirrored cubic curves meeting at the top (50, 18), with the
// clapper below.
void Bell(QPainter& p, bool bClock)
{
    QPainterPath bell;
    bell.moveTo(20, 74);
    bell.cubicTo(28, 66, 24, 22, 50, 18);
    bell.cubicTo(76, 22, 72, 66, 80, 74);
    bell.closeSubpath();
    p.setPen(InkPen(5));
    p.setBrush(kYellow);
    p.drawPath(bell);
    p.setBrush(kInk);
    p.drawEllipse(QRectF(42, 76, 16, 14));
    // For alert delays, a small clock face is drawn over the bell's lower right. Its two hands
    // meet at its centre (75, 71).
    if (bClock) {
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(54, 50, 42, 42));
        p.drawLine(QPointF(75, 71), QPointF(75, 58));
        p.drawLine(QPointF(75, 71), QPointF(85, 76));
    }
}

// The body is drawn filled first. The flap is then stroked as an open V without a brush, so it
// does not fill a triangle over the body.
void Envelope(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 24, 84, 54));
    QPainterPath flap;
    flap.moveTo(8, 24);
    flap.lineTo(50, 58);
    flap.lineTo(92, 24);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void Chart(QPainter& p)
{
    p.setPen(InkPen(5));
    p.drawLine(QPointF(12, 10), QPointF(12, 88));
    p.drawLine(QPointF(12, 88), QPointF(92, 88));
    QPainterPath line;
    line.moveTo(18, 70);
    line.lineTo(38, 46);
    line.lineTo(56, 60);
    line.lineTo(86, 20);
    p.setPen(InkPen(7, kRed));
    p.drawPath(line);
}

// Draws three connected nodes.
void Network(QPainter& p)
{
    p.setPen(InkPen(5));
    p.drawLine(QPointF(50, 30), QPointF(22, 74));
    p.drawLine(QPointF(50, 30), QPointF(78, 74));
    p.drawLine(QPointF(22, 74), QPointF(78, 74));
    // The edges are drawn first and the 15-radius nodes afterwards, so the nodes cover the line
    // ends at the corners.
    p.setBrush(kAccent);
    for (const QPointF& c : {QPointF(50, 26), QPointF(20, 76), QPointF(80, 76)})
        p.drawEllipse(c, 15, 15);
}

// Four switches on a body, 20 apart starting at x 14.
void DipSwitches(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(QColor(0xc8, 0x2a, 0x2a));
    p.drawRoundedRect(QRectF(6, 24, 88, 52), 6, 6);
    p.setBrush(kPaper);
    for (int i = 0; i < 4; ++i) {
        const qreal x = 14 + i * 20;
        p.drawRect(QRectF(x, 32, 12, 36));
        p.setBrush(kInk);
        // The knob alternates with i % 2. Switches 1 and 3 have it in the upper half (y 32), and
        // switches 0 and 2 in the lower half (y 50). The brush is reset to kPaper afterwards so
        // the next slot is drawn empty.
        p.drawRect(QRectF(x, i % 2 ? 32 : 50, 12, 18));
        p.setBrush(kPaper);
    }
}

// A round sensor with signal arcs spreading up and right.
void Sensor(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(10, 50, 36, 36));
    p.setBrush(Qt::NoBrush);
    p.setPen(InkPen(6, kAccent));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. 0 to 90 *
    // 16 is the upper-right quarter. Both rectangles centre on (54, 54), so the arcs have radii 32
    // and 48.
    p.drawArc(QRectF(22, 22, 64, 64), 0, 90 * 16);
    p.drawArc(QRectF(6, 6, 96, 96), 0, 90 * 16);
}

// A sun partly hidden behind a cloud.
void Weather(QPainter& p)
{
    p.setPen(InkPen(4, QColor(0xc0, 0x80, 0x00)));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(14, 10, 46, 46));
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    QPainterPath cloud;
    cloud.addEllipse(QRectF(30, 46, 34, 34));
    cloud.addEllipse(QRectF(50, 38, 40, 40));
    cloud.addRoundedRect(QRectF(22, 62, 72, 26), 12, 12);
    // The cloud is the union of two circles and a rounded base. simplified() merges the
    // overlapping subpaths into one outline, so the inner edges are not stroked.
    p.drawPath(cloud.simplified());
}

// bOutput colours the contact lines green (tree image 14, relay output), while the module picture
// (image 15) keeps them in ink. The lever from (40, 60) to (62, 40) leaves the contact open in
// both.
void RelayBox(QPainter& p, bool bOutput)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(8, 16, 84, 68), 8, 8);
    // Only the contact lines change colour. The box outline and the two contact dots stay in ink.
    p.setPen(InkPen(6, bOutput ? kGreen : kInk));
    p.drawLine(QPointF(20, 60), QPointF(40, 60));
    p.drawLine(QPointF(40, 60), QPointF(62, 40));
    p.drawLine(QPointF(66, 60), QPointF(82, 60));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(40, 60), 4, 4);
    p.drawEllipse(QPointF(66, 60), 4, 4);
}

// The calendar is drawn first and a clock face over its lower right.
void Schedule(QPainter& p, const QColor& band)
{
    Calendar(p, band);
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(52, 52, 44, 44));
    p.drawLine(QPointF(74, 74), QPointF(74, 60));
    p.drawLine(QPointF(74, 74), QPointF(84, 80));
}

// Draws only the lower-right corner, from 60 to 98. It is meant to be drawn after another glyph,
// as the shortcut images do, so it paints over that glyph's corner.
void Plus(QPainter& p)
{
    p.setPen(InkPen(4, QColor(0x1d, 0x6b, 0x2e)));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(60, 60, 38, 38));
    p.setPen(InkPen(7, Qt::white));
    p.drawLine(QPointF(79, 68), QPointF(79, 90));
    p.drawLine(QPointF(68, 79), QPointF(90, 79));
}

// The globe's outline, one meridian ellipse and three parallels.
void Globe(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(QColor(0xd6, 0xec, 0xfa));
    p.drawEllipse(QRectF(8, 8, 84, 84));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(30, 8, 40, 84));
    p.drawLine(QPointF(8, 50), QPointF(92, 50));
    p.drawLine(QPointF(16, 28), QPointF(84, 28));
    p.drawLine(QPointF(16, 72), QPointF(84, 72));
}

// A grid with a header row and one column line. The badge glyph is then drawn small over its lower
// right.
void Table(QPainter& p, const Glyph& badge)
{
    p.setPen(InkPen(4));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 12, 76, 70));
    p.setBrush(QColor(0xc9, 0xd6, 0xe3));
    p.drawRect(QRectF(6, 12, 76, 16));
    for (int row = 1; row < 4; ++row)
        p.drawLine(QPointF(6, 28 + row * 13.5), QPointF(82, 28 + row * 13.5));
    p.drawLine(QPointF(34, 12), QPointF(34, 82));
    // save and restore keep the badge's translate and scale out of anything the caller paints
    // afterwards. At 0.48 the badge's 100 canvas covers 52 to 100 across and 48 to 96 down.
    p.save();
    p.translate(52, 48);
    p.scale(0.48, 0.48);
    badge(p);
    p.restore();
}

// Every position depends on bConnected. Connected, the plug sits at x 30 and its prongs run from
// 58 to 70, into the socket at 68. Disconnected, the plug sits at x 16 and its prongs end at 54,
// which leaves a gap before the socket at 76, and the gap is crossed out in red.
void Plug(QPainter& p, bool bConnected)
{
    const QColor colour = bConnected ? kGreen : kRed;
    p.setPen(InkPen(5));
    p.setBrush(colour);
    // The plug body is filled green when connected and red when not.
    p.drawRoundedRect(QRectF(bConnected ? 30 : 16, 34, 28, 32), 5, 5);
    p.drawLine(QPointF(bConnected ? 58 : 44, 42), QPointF(bConnected ? 70 : 54, 42));
    p.drawLine(QPointF(bConnected ? 58 : 44, 58), QPointF(bConnected ? 70 : 54, 58));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(bConnected ? 68 : 76, 30, 20, 40), 4, 4);
    p.setPen(InkPen(6, kInk));
    p.drawLine(QPointF(4, 50), QPointF(bConnected ? 30 : 16, 50));
    // The red slash across the gap is drawn only when disconnected, after the cord, so it lies on
    // top.
    if (!bConnected) {
        p.setPen(InkPen(7, kRed));
        p.drawLine(QPointF(56, 20), QPointF(68, 80));
    }
}

// The named icons of custom web pages, 501 to 509.
void Bullhorn(QPainter& p)
{
    QPainterPath horn;
    horn.moveTo(18, 40);
    horn.lineTo(78, 14);
    horn.lineTo(78, 86);
    horn.lineTo(18, 60);
    horn.closeSubpath();
    p.setPen(InkPen(5));
    p.setBrush(kWarm);
    p.drawPath(horn);
    p.setBrush(kInk);
    p.drawRect(QRectF(8, 38, 12, 24));
    p.drawLine(QPointF(30, 62), QPointF(36, 88));
}

// A camera on a post.
void Cctv(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    // The camera is rotated 18 degrees about (50, 40). restore returns to the unrotated canvas, so
    // the post and base stand upright.
    p.save();
    p.translate(50, 40);
    p.rotate(18);
    p.drawRoundedRect(QRectF(-40, -16, 72, 32), 6, 6);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(32, 0), 8, 8);
    p.restore();
    p.drawLine(QPointF(30, 56), QPointF(30, 90));
    p.drawLine(QPointF(14, 90), QPointF(46, 90));
}

void XmasTree(QPainter& p)
{
    QPainterPath tree;
    tree.moveTo(50, 6);
    tree.lineTo(84, 76);
    tree.lineTo(16, 76);
    tree.closeSubpath();
    p.setPen(InkPen(4, QColor(0x1d, 0x5a, 0x26)));
    p.setBrush(kGreen);
    p.drawPath(tree);
    p.setBrush(QColor(0x7a, 0x4a, 0x20));
    p.drawRect(QRectF(42, 76, 16, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(44, 44), 5, 5);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(60, 62), 5, 5);
}

void Phone(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(10, 18, 80, 22), 10, 10);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(24, 40, 52, 48), 6, 6);
    p.setBrush(kInk);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QPointF(36 + col * 14, 52 + row * 12), 3, 3);
}

void Keypad(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(16, 6, 68, 88), 8, 8);
    p.setBrush(kAccent);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(26 + col * 18, 16 + row * 19, 12, 12));
}

void Lightbulb(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(20, 6, 60, 60));
    p.setBrush(QColor(0x9a, 0x9a, 0x9a));
    p.drawRect(QRectF(36, 64, 28, 24));
    p.drawLine(QPointF(36, 76), QPointF(64, 76));
}

void Lock(QPainter& p)
{
    p.setPen(InkPen(8));
    p.setBrush(Qt::NoBrush);
    // Draws the upper half of the shackle ellipse, 0 to 180 degrees. The two short lines below
    // extend its legs down into the body.
    p.drawArc(QRectF(28, 8, 44, 56), 0, 180 * 16);
    p.drawLine(QPointF(28, 36), QPointF(28, 46));
    p.drawLine(QPointF(72, 36), QPointF(72, 46));
    p.setPen(InkPen(5));
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(16, 44, 68, 48), 6, 6);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(50, 64), 6, 6);
}

// A candelabrum with five flames.
void Menorah(QPainter& p)
{
    p.setPen(InkPen(5, QColor(0x9a, 0x70, 0x10)));
    p.drawLine(QPointF(50, 30), QPointF(50, 86));
    p.drawLine(QPointF(30, 86), QPointF(70, 86));
    p.setBrush(Qt::NoBrush);
    // A start of 180 degrees with a 180-degree span gives the lower half of each circle. The outer
    // branches end at x 14 and 86, and the inner ones at x 30 and 70.
    p.drawArc(QRectF(14, 0, 72, 72), 180 * 16, 180 * 16);
    p.drawArc(QRectF(30, 16, 40, 40), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kWarm);
    // The flames sit on the five branch tips. The middle one, on the stem, is set higher at y 20.
    for (const qreal x : {14.0, 30.0, 50.0, 70.0, 86.0})
        p.drawEllipse(QPointF(x, x == 50.0 ? 20 : 30), 5, 7);
}

// A sprinkler head with five spray lines.
void Sprinkler(QPainter& p)
{
    p.setPen(InkPen(5));
    p.setBrush(kInk);
    p.drawRect(QRectF(44, 54, 12, 36));
    p.drawEllipse(QPointF(50, 52), 10, 8);
    p.setPen(InkPen(5, kCool));
    // Each jet is drawn once, pointing straight up from (50, 48), between radius 14 and 40. The
    // rotation then fans the copies out from -60 to 60 degrees. save and restore stop the
    // rotations from adding up.
    for (const qreal a : {-60.0, -30.0, 0.0, 30.0, 60.0}) {
        p.save();
        p.translate(50, 48);
        p.rotate(a);
        p.drawLine(QPointF(0, -14), QPointF(0, -40));
        p.restore();
    }
}

// A picture frame with an arrow coming in: a picture still to import.
void ImportGlyph(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(30, 30, 62, 62));
    p.setPen(InkPen(10, kAccent));
    p.drawLine(QPointF(8, 8), QPointF(52, 52));
    p.drawLine(QPointF(52, 52), QPointF(52, 28));
    p.drawLine(QPointF(52, 52), QPointF(28, 52));
}

// Another glyph, moved by (dx, dy) and shrunk by the factor.
void Inset(QPainter& p, qreal dx, qreal dy, qreal factor, const Glyph& glyph)
{
    // save and restore keep the caller's transform for what it draws next. Inset(p, 52, 52, 0.46,
    // Clock) puts the clock's 100 canvas at 52 to 98 on both axes.
    p.save();
    p.translate(dx, dy);
    p.scale(factor, factor);
    glyph(p);
    p.restore();
}

// A clock with the arrows of a setting.
void ClockSync(QPainter& p)
{
    // The clock is shrunk to 0.88 and moved in by 6 so the arrows fit around it.
    Inset(p, 6, 6, 0.88, Clock);
    p.setPen(InkPen(5, kAccent));
    p.setBrush(Qt::NoBrush);
    // Arcs from 20 to 90 degrees and from 200 to 270 degrees end at the top and bottom of the
    // circle. The two triangles below are placed there as their arrowheads.
    p.drawArc(QRectF(2, 2, 96, 96), 20 * 16, 70 * 16);
    p.drawArc(QRectF(2, 2, 96, 96), 200 * 16, 70 * 16);
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{QPointF(50, -2), QPointF(60, 8), QPointF(46, 10)});
    p.drawPolygon(QPolygonF{QPointF(50, 102), QPointF(40, 92), QPointF(54, 90)});
}

// A schedule with an arrow down into a controller box.
void SendSchedules(QPainter& p)
{
    // The schedule takes the upper-left 70 x 70, which leaves room for the controller box and the
    // arrow.
    Inset(p, 0, 0, 0.7, [](QPainter& q) { Schedule(q, kGreen); });
    p.setPen(InkPen(5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(44, 70, 52, 24), 5, 5);
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    // Three lamps, 12 apart, centred in the controller box.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(56 + i * 12, 82), 3.5, 3.5);
    p.setPen(InkPen(7, kAccent));
    p.drawLine(QPointF(80, 22), QPointF(80, 56));
    p.drawLine(QPointF(80, 60), QPointF(70, 48));
    p.drawLine(QPointF(80, 60), QPointF(90, 48));
}

// A thermostat under a magnifying glass.
void ProbeStats(QPainter& p)
{
    Inset(p, 0, 0, 0.75, [](QPainter& q) { Thermostat(q, false); });
    p.setPen(InkPen(6));
    // The fourth QColor value is alpha, so the lens lets the thermostat behind it show through.
    p.setBrush(QColor(0xdc, 0xea, 0xf7, 0xb0));
    p.drawEllipse(QPointF(62, 60), 20, 20);
    p.setPen(InkPen(10, kAccent));
    p.drawLine(QPointF(76, 74), QPointF(92, 90));
}

// A thermostat with a clock: settings that last until the next event.
void UntilNextEvent(QPainter& p)
{
    Inset(p, 0, 0, 0.8, [](QPainter& q) { Thermostat(q, true); });
    // The clock is drawn after the thermostat, so it covers the thermostat's lower-right corner.
    Inset(p, 52, 52, 0.46, Clock);
}

// A sheet of paper with its corner folded.
void Page(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kPaper);
    // The top-right corner is cut off the outline. The fold line below redraws that corner as a
    // flap.
    p.drawPolygon(QPolygonF{QPointF(18, 6), QPointF(62, 6), QPointF(84, 28), QPointF(84, 94), QPointF(18, 94)});
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(62, 6), QPointF(62, 28), QPointF(84, 28)});
}

// An open folder.
void Folder(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kYellow.darker(115));
    p.drawPolygon(QPolygonF{QPointF(6, 20), QPointF(36, 20), QPointF(44, 30), QPointF(86, 30), QPointF(86, 84),
                            QPointF(6, 84)});
    // The darker back is drawn first. The lighter front panel is drawn second and covers the
    // back's lower part.
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF{QPointF(6, 84), QPointF(22, 44), QPointF(96, 44), QPointF(86, 84)});
}

// A disk: where the project is kept.
void Disk(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(8, 8, 84, 84), 6, 6);
    p.setBrush(kPaper);
    p.drawRect(QRectF(24, 8, 52, 30));
    p.setBrush(kInk);
    p.drawRect(QRectF(24, 56, 52, 36));
}

// Open scissors.
void Scissors(QPainter& p)
{
    p.setPen(InkPen(7));
    p.drawLine(QPointF(30, 6), QPointF(62, 66));
    p.drawLine(QPointF(70, 6), QPointF(38, 66));
    p.setBrush(kPaper);
    p.setPen(InkPen(7, kRed));
    p.drawEllipse(QPointF(28, 78), 14, 14);
    p.drawEllipse(QPointF(72, 78), 14, 14);
}

// Two sheets, one over the other.
void Copies(QPainter& p)
{
    // The second sheet is drawn later and offset by 30, so it lies over the lower right of the
    // first.
    Inset(p, 0, 0, 0.7, Page);
    Inset(p, 30, 30, 0.7, Page);
}

// A clipboard with a sheet on it.
void Clipboard(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(QColor(0xb5, 0x85, 0x4a));
    p.drawRoundedRect(QRectF(10, 12, 64, 82), 6, 6);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(28, 4, 28, 16), 4, 4);
    // The clip is drawn before the sheet. The sheet is placed lower at (40, 34), so the two do not
    // overlap.
    Inset(p, 40, 34, 0.62, Page);
}

// A printer with a sheet coming out.
void Printer(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(26, 6, 48, 34));
    p.setBrush(QColor(0x9a, 0xa6, 0xb2));
    p.drawRoundedRect(QRectF(6, 36, 88, 40), 8, 8);
    p.setBrush(kPaper);
    p.drawRect(QRectF(26, 62, 48, 32));
}

// A question mark in a circle.
void Question(QPainter& p)
{
    p.setPen(InkPen(6));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(6, 6, 88, 88));
    // A 70-pixel font on the 100 canvas is scaled with the rest. At 16 x 16 the mark is about 11
    // pixels tall.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(70);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kPaper);
    p.drawText(QRectF(6, 6, 88, 88), Qt::AlignCenter, QStringLiteral("?"));
}

// The splash is drawn at a fixed 320 x 190 in pixels and is not scaled from the 100 canvas. The
// sky gradient covers every pixel, so no transparent fill is needed.
QPixmap Splash()
{
    const int w = 320, h = 190;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0x16, 0x4d, 0x86));
    sky.setColorAt(0.7, QColor(0x3d, 0x8d, 0xcf));
    sky.setColorAt(1.0, QColor(0xe8, 0xf1, 0xf9));
    // The gradient runs down the full height and lightens toward the bottom. The band below then
    // covers rows 140 to 190.
    p.fillRect(0, 0, w, h, sky);
    // A band for the version and date lines.
    p.fillRect(QRect(0, 140, w, 50), QColor(0xf4, 0xf7, 0xfa));
    p.setPen(QPen(QColor(0xb8, 0xc8, 0xd8), 1));
    p.drawLine(0, 140, w, 140);
    // The thermostat.
    p.save();
    p.translate(22, 22);
    p.scale(0.98, 0.98);
    Thermostat(p, true);
    p.restore();
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(130, 30, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(13);
    p.setFont(subtitle);
    p.setPen(QColor(0xdc, 0xea, 0xf7));
    p.drawText(QRect(132, 68, 180, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zantrel-IP"));
    p.drawText(QRect(132, 88, 180, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Thermostats and relays,\nconfigured and watched"));
    return pixmap;
}

// The banner at the head of every IP-thermostat page: the program's name
// beside a thermostat, on a band of the pages' greens.
QPixmap PovYilBanner()
{
    // The banner is drawn at a fixed 229 x 66 in pixels, not on the 100 canvas.
    const int w = 229, h = 66;
    QPixmap pixmap(w, h);
    // The rounded band leaves the corners unpainted, and this fill keeps them transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0.0, QColor(0x3f, 0x9a, 0x6b));
    band.setColorAt(1.0, QColor(0xa1, 0xe5, 0xbf));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
    p.save();
    // At 0.56 the thermostat covers about 8 to 64 across and 5 to 61 down, which fits the 66-pixel
    // height and leaves the text from x 72.
    p.translate(8, 5);
    p.scale(0.56, 0.56);
    Thermostat(p, true);
    p.restore();
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(72, 6, w - 78, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(12);
    p.setFont(subtitle);
    p.setPen(QColor(0x1d, 0x4d, 0x35));
    p.drawText(QRect(73, 38, w - 78, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("IP thermostat"));
    return pixmap;
}

} // namespace

// The strips share one height. The image size is the strip height, and the order of the glyphs is
// the index that StripImage takes.
QPixmap LoadBitmap(unsigned nID)
{
    switch (nID) {
    case IDB_TOOLBAR:
        // Index order: new, open, save, cut, copy, paste, print, about.
        return Strip(16, {Page, Folder, Disk, Scissors, Copies, Clipboard, Printer, Question});
    case IDB_STATUS:
        // The lamps in the order grey, green, yellow, red, blue, violet, with the warning last at
        // index 6.
        return Strip(15, {
            [](QPainter& p) { Ball(p, QColor(0x9a, 0x9a, 0x9a)); },
            [](QPainter& p) { Ball(p, kGreen); },
            [](QPainter& p) { Ball(p, kYellow); },
            [](QPainter& p) { Ball(p, kRed); },
            [](QPainter& p) { Ball(p, kAccent); },
            [](QPainter& p) { Ball(p, QColor(0x8a, 0x3c, 0xc8)); },
            Warning,
        });
    case IDB_TREE:
        return Strip(16, {
            [](QPainter& p) { Bell(p, false); },                     // 0 alerts
            [](QPainter& p) { Bell(p, true); },                      // 1 alert delays
            [](QPainter& p) { Thermostat(p, false); },               // 2 wired thermostat, basic configuration
            Clock,                                                   // 3 date and time
            DipSwitches,                                             // 4
            Envelope,                                                // 5 e-mail
            Chart,                                                   // 6 graph
            House,                                                   // 7 location
            Network,                                                 // 8
            Sensor,                                                  // 9 remote sensors
            [](QPainter& p) { Thermostat(p, true); },                // 10 IP thermostat
            [](QPainter& p) { Calendar(p, kWarm); },                 // 11 vacation, events
            Weather,                                                 // 12
            [](QPainter& p) { Schedule(p, kAccent); },               // 13 schedule page, web relay schedule
            [](QPainter& p) { RelayBox(p, true); },                  // 14 relay output
            [](QPainter& p) { RelayBox(p, false); },                 // 15 relay module, web relay
            [](QPainter& p) { Schedule(p, kGreen); },                // 16 controller schedule
            [](QPainter& p) { Schedule(p, kCool); },                 // 17 other schedule
        });
    case IDB_SHORTCUTS:
        // The first four shortcuts draw Plus after the base picture, so the badge sits on top of
        // it.
        return Strip(48, {
            [](QPainter& p) { House(p); Plus(p); },
            [](QPainter& p) { Thermostat(p, true); Plus(p); },
            [](QPainter& p) { RelayBox(p, false); Plus(p); },
            [](QPainter& p) { Globe(p); Plus(p); },
            [](QPainter& p) { Table(p, [](QPainter& q) { Thermostat(q, true); }); },
            [](QPainter& p) { Table(p, [](QPainter& q) { RelayBox(q, false); }); },
            [](QPainter& p) { Plug(p, true); },
            [](QPainter& p) { Plug(p, false); },
        });
    case IDB_STAT_ART:
        // Not square: the canvas is stretched to 150 x 200, so the canvas display window is
        // rendered 1.5 times wider and 2 times taller in pixels.
        return Render(150, 200, StatArt);
    case IDB_SPLASH:
        return Splash();
    case IDB_POVYIL_BANNER:
        return PovYilBanner();
    case IDB_LOCATION:
        return Render(48, 48, House);
    case IDB_CLOCK_SYNC:
        return Render(64, 64, ClockSync);
    case IDB_SEND_SCHEDULES:
        return Render(64, 64, SendSchedules);
    case IDB_PROBE_STATS:
        return Render(32, 32, ProbeStats);
    case IDB_UNTIL_NEXT_EVENT:
        return Render(32, 32, UntilNextEvent);
    case IDI_POLLING: return Render(32, 32, Clock);
    case IDI_OPTIONS: return Render(32, 32, DipSwitches);
    case IDB_BULLHORN: return Render(16, 16, Bullhorn);
    case IDB_CCTV: return Render(16, 16, Cctv);
    case IDB_XMASTREE: return Render(16, 16, XmasTree);
    case IDB_PHONE: return Render(16, 16, Phone);
    case IDB_KEYPAD: return Render(16, 16, Keypad);
    case IDB_LIGHTBULB: return Render(16, 16, Lightbulb);
    case IDB_LOCK: return Render(16, 16, Lock);
    case IDB_MENORAH: return Render(16, 16, Menorah);
    case IDB_SPRINKLER: return Render(16, 16, Sprinkler);
    case IDB_IMPORT: return Render(16, 16, ImportGlyph);
    // Any id not listed above goes to LoadRelayBitmap, so whatever it returns for the id is the
    // result.
    default: return LoadRelayBitmap(nID);
    }
}

// Round joins and caps hide corner spikes at thick widths. Round caps also make drawPoint give a
// round dot.
QPen RoundPen(qreal width, const QColor& colour)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Lets drawings in other files use the same 100 x 100 canvas and scaling as the pictures here.
QPixmap RenderGlyph(int nWidth, int nHeight, const std::function<void(QPainter&)>& glyph)
{
    return Render(nWidth, nHeight, glyph);
}

// Cuts image nIndex out of a strip made with images nImageSize wide, keeping the full strip
// height.
QPixmap StripImage(const QPixmap& strip, int nImageSize, int nIndex)
{
    // The image must lie wholly inside the strip. For a 128-wide strip of 16-wide images, index 7
    // needs 128 and is copied from x 112, while index 8 needs 144 and gives a null pixmap, as does
    // any negative index.
    if (nIndex < 0 || (nIndex + 1) * nImageSize > strip.width())
        return {};
    return strip.copy(nIndex * nImageSize, 0, nImageSize, strip.height());
}

// The same drawing as tree image 10, rendered square at any size.
QPixmap ProgramIcon(int nSize)
{
    return Render(nSize, nSize, [](QPainter& p) { Thermostat(p, true); });
}

} // namespace res
