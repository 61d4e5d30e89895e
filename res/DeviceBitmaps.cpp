// The serial controller pictures: the three controller models, the ways of
// reaching a controller (device server, modem, USB-to-serial cable) and the
// four-relay module of a controller's bus. Drawn at 120 x 90.
#include "res/Bitmaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace res {

namespace {

// Every device picture is drawn on a canvas of this size, and all the coordinates below assume it,
// with the origin at the top left.
constexpr int kWidth = 120;
constexpr int kHeight = 90;

const QColor kLine(0x30, 0x38, 0x42);
const QColor kCase(0xe6, 0xe2, 0xd6);
const QColor kDark(0x3a, 0x40, 0x48);
const QColor kMetal(0xb8, 0xc0, 0xc8);
const QColor kBoard(0x2c, 0x5e, 0x3a);
const QColor kTerminal(0x2c, 0x8a, 0x2c);
const QColor kRelay(0x1e, 0x6f, 0xc8);
const QColor kLcd(0x9c, 0xc8, 0x8a);
const QColor kGreen(0x2a, 0xb0, 0x4c);
const QColor kAmber(0xf0, 0xa0, 0x20);
const QColor kRed(0xe8, 0x2a, 0x22);
const QColor kCable(0x50, 0x56, 0x5e);

// Makes a transparent kWidth by kHeight pixmap and hands the draw function an antialiased painter
// on it. Each picture function then only paints shapes, and whatever it leaves unpainted stays
// transparent.
QPixmap Picture(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

// Draws a lamp dot of radius 2.5, 5 pixels across, with a one-pixel outline. It sets its own pen
// and brush, so it may follow any other call.
void Led(QPainter& p, QPointF at, const QColor& colour)
{
    p.setPen(RoundPen(1, kLine));
    p.setBrush(colour);
    p.drawEllipse(at, 2.5, 2.5);
}

// Centres the text in rect, using the painter's font resized to nPixels. It leaves that font on
// the painter and the text colour as its pen, so later outlines must set their own pen.
void Text(QPainter& p, const QRectF& rect, const QString& strText, int nPixels, const QColor& colour, bool bBold = true)
{
    QFont font = p.font();
    font.setPixelSize(nPixels);
    font.setBold(bBold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, strText);
}

// A row of screw terminals.
void Terminals(QPainter& p, qreal x, qreal y, int nCount, qreal pitch = 8)
{
    p.setPen(RoundPen(1, kLine));
    p.setBrush(kTerminal);
    // The strip is nCount pitches long, and each screw head sits in the middle of its pitch. With
    // six terminals at x 14 the strip ends at 62, where Controller's second strip begins, so the
    // two meet across the case.
    p.drawRect(QRectF(x, y, nCount * pitch, 10));
    p.setBrush(kMetal);
    for (int i = 0; i < nCount; ++i)
        p.drawEllipse(QPointF(x + pitch / 2 + i * pitch, y + 5), 2.2, 2.2);
}

// A serial controller on its DIN-rail case: terminals for the bus and the
// thermostats, a clock display and the model's name.
void Controller(QPainter& p, const QString& strModel, int nTerminalRows)
{
    // The gradient spans the case's own y range, 8 to 82, running from lighter at the top to
    // darker at the bottom.
    QLinearGradient face(0, 8, 0, 82);
    face.setColorAt(0, kCase.lighter(106));
    face.setColorAt(1, kCase.darker(108));
    p.setPen(RoundPen(2, kLine));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(8, 8, 104, 74), 5, 5);
    p.setBrush(kMetal);
    p.drawRect(QRectF(2, 40, 6, 10));
    p.drawRect(QRectF(112, 40, 6, 10));
    for (int r = 0; r < nTerminalRows; ++r) {
        Terminals(p, 14, 12 + r * 12, 6);
        Terminals(p, 62, 12 + r * 12, 6);
    }
    // The display and the name move down 12 for each terminal row. With the three rows of KAZ32
    // the rows end at y 46, the display spans y 52 to 70, and the lamps at y 76 stay below it.
    const qreal top = 16 + nTerminalRows * 12;
    p.setPen(RoundPen(1.5, kLine));
    p.setBrush(kLcd);
    p.drawRoundedRect(QRectF(16, top, 46, 18), 2, 2);
    Text(p, QRectF(16, top, 46, 18), QStringLiteral("12:00"), 11, kDark);
    Text(p, QRectF(66, top - 2, 42, 12), strModel, 10, kDark);
    Text(p, QRectF(66, top + 9, 42, 10), QStringLiteral("CLK"), 8, kDark, false);
    Led(p, {22, 76}, kGreen);
    Led(p, {30, 76}, kAmber);
    Led(p, {38, 76}, kRed);
}

// An Ethernet device server: a network jack on one side, a serial
// connector on the other.
void DeviceServer(QPainter& p)
{
    // The network cable is drawn first and ends at x 24, the body's left edge, so the body drawn
    // next covers its end.
    p.setPen(RoundPen(4, kCable));
    p.setBrush(Qt::NoBrush);
    QPainterPath lan;
    lan.moveTo(4, 20);
    lan.cubicTo(14, 20, 12, 44, 24, 44);
    p.drawPath(lan);
    p.setPen(RoundPen(2, kLine));
    p.setBrush(QColor(0x4a, 0x74, 0xa8));
    p.drawRoundedRect(QRectF(24, 26, 70, 40), 5, 5);
    p.setBrush(kDark);
    p.drawRect(QRectF(24, 37, 10, 14));
    p.setBrush(kMetal);
    QPainterPath db9;
    db9.moveTo(94, 36);
    db9.lineTo(108, 38);
    db9.lineTo(106, 56);
    db9.lineTo(94, 58);
    db9.closeSubpath();
    p.drawPath(db9);
    Led(p, {42, 32}, kGreen);
    Led(p, {50, 32}, kAmber);
    Text(p, QRectF(36, 40, 56, 20), QStringLiteral("LAN-232"), 10, Qt::white);
    // The pen must be set again because Text left a white one. The stub leaves from the middle of
    // the connector, which spans y 36 to 58, at y 47.
    p.setPen(RoundPen(4, kCable));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(108, 47), QPointF(116, 47));
}

// A desktop modem with its lamps and the telephone line.
void Modem(QPainter& p)
{
    // The telephone line starts just inside the body's top edge at y 32 and is drawn first, so the
    // body covers its start.
    p.setPen(RoundPen(3, kCable));
    p.setBrush(Qt::NoBrush);
    QPainterPath line;
    line.moveTo(100, 34);
    line.cubicTo(114, 30, 104, 12, 118, 8);
    p.drawPath(line);
    QPainterPath body;
    body.moveTo(10, 66);
    body.lineTo(22, 32);
    body.lineTo(100, 32);
    body.lineTo(110, 66);
    body.closeSubpath();
    QLinearGradient shade(0, 32, 0, 66);
    shade.setColorAt(0, QColor(0x70, 0x78, 0x82));
    shade.setColorAt(1, kDark);
    p.setPen(RoundPen(2, kLine));
    p.setBrush(shade);
    p.drawPath(body);
    p.setBrush(kDark.darker(120));
    p.drawRect(QRectF(10, 66, 100, 10));
    // There is one colour per lamp: six lamps 14 apart, from x 24 to 94, centred in the base strip
    // at y 71.
    const QColor lamps[] = {kGreen, kGreen, kAmber, kRed, kGreen, kAmber};
    for (int i = 0; i < 6; ++i)
        Led(p, {24 + i * 14.0, 71}, lamps[i]);
    Text(p, QRectF(30, 38, 60, 18), QStringLiteral("MODEM"), 11, Qt::white);
}

// A USB plug, the cable and a nine-pin serial connector.
void SerialCable(QPainter& p)
{
    // The cable is drawn first. It starts inside the USB plug body and ends inside the serial
    // connector's hood, and both are painted over it.
    p.setPen(RoundPen(4, kCable));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(34, 30);
    cable.cubicTo(70, 18, 40, 78, 84, 62);
    p.drawPath(cable);
    p.setPen(RoundPen(2, kLine));
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(18, 22, 18, 16), 3, 3);
    p.setBrush(kMetal);
    p.drawRect(QRectF(4, 25, 14, 10));
    p.setBrush(kDark);
    p.drawRect(QRectF(7, 28, 8, 3));
    p.drawRoundedRect(QRectF(82, 52, 14, 22), 3, 3);
    QPainterPath db9;
    db9.moveTo(96, 50);
    db9.lineTo(112, 53);
    db9.lineTo(110, 73);
    db9.lineTo(96, 76);
    db9.closeSubpath();
    p.setBrush(kMetal);
    p.drawPath(db9);
    p.setBrush(kLine);
    // Five pin dots, 4 apart, run down the middle of the connector from y 56 to 72.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(104, 56 + i * 4), 1.2, 1.2);
    Text(p, QRectF(4, 44, 40, 12), QStringLiteral("USB"), 10, kDark);
    Text(p, QRectF(70, 78, 48, 12), QStringLiteral("RS-232"), 10, kDark);
}

// A relay module with four relays on the controller's bus.
void RelayModule485(QPainter& p)
{
    p.setPen(RoundPen(2, kLine));
    p.setBrush(kBoard);
    p.drawRoundedRect(QRectF(4, 10, 112, 72), 4, 4);
    p.setBrush(kRelay);
    // Four relays 26 apart span x 10 to 108, inside the board's x 4 to 116.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(10 + i * 26, 22, 20, 26));
    // Thirteen terminals at pitch 8 make a strip 104 wide, from x 8 to 112.
    Terminals(p, 8, 66, 13);
    p.setPen(RoundPen(1, kLine));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRect(QRectF(10, 52, 22, 10));
    p.setBrush(kDark);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(12 + i * 5, 54, 3, 6));
    for (int i = 0; i < 4; ++i)
        Led(p, {22 + i * 26.0, 16}, kRed);
    Text(p, QRectF(40, 50, 70, 14), QStringLiteral("RS-485"), 10, Qt::white);
}

} // namespace

QPixmap LoadDeviceBitmap(unsigned nID)
{
    // The three controller models differ only in their name and their number of terminal rows, one
    // to three. Any other id gives a null pixmap.
    switch (nID) {
    case IDB_RELAY_MODULE_485: return Picture(RelayModule485);
    case IDB_CONTROLLER_KAZ2: return Picture([](QPainter& p) { Controller(p, QStringLiteral("KAZ2"), 1); });
    case IDB_CONTROLLER_KAZ16: return Picture([](QPainter& p) { Controller(p, QStringLiteral("KAZ16"), 2); });
    case IDB_CONTROLLER_KAZ32: return Picture([](QPainter& p) { Controller(p, QStringLiteral("KAZ32"), 3); });
    case IDB_DEVICE_SERVER: return Picture(DeviceServer);
    case IDB_MODEM: return Picture(Modem);
    case IDB_SERIAL_CABLE: return Picture(SerialCable);
    default: return {};
    }
}

} // namespace res
