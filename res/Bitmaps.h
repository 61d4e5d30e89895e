#pragma once
// The program's pictures, drawn by the program itself (no image files), by
// the resource ids the views and bars use.
#include <QPen>
#include <QPixmap>
#include <QString>
#include <functional>

class QPainter;

constexpr unsigned IDB_TOOLBAR = 128;       // 8 toolbar images, 16 x 16: new, open, save, cut, copy, paste, print, about
constexpr unsigned IDB_STATUS = 160;        // 7 status images, 15 x 15: grey, green, yellow, red, blue, violet ball, warning
constexpr unsigned IDB_TREE = 305;          // 18 tree images, 16 x 16
constexpr unsigned IDB_SHORTCUTS = 307;     // 8 shortcut bar images, 48 x 48
constexpr unsigned IDB_PROBE_STATS = 199;   // a thermostat under a magnifying glass, 32 x 32
constexpr unsigned IDB_STAT_ART = 308;      // a thermostat's face, 150 x 200, display window 40-63% wide, 30-45% high
constexpr unsigned IDB_CONTACTS_NC = 312;   // relay contacts closed to NC, grey lamp, 64 x 64
constexpr unsigned IDB_CONTACTS_NO = 313;   // relay contacts closed to NO, red lamp, 64 x 64
constexpr unsigned IDB_RELAY_MODULE_485 = 314; // a four-relay module of a controller's bus, 120 x 90
constexpr unsigned IDB_RELAY_ICON_FIRST = 316; // 316 to 327: relay icons 1 to 12 in on/off pairs, 48 x 48
constexpr unsigned IDB_RELAY_ICON_LAST = 327;
constexpr unsigned IDB_RELAY_PICTURE_FIRST = 334; // 334 to 341: relay icons 5 to 12 drawn large, 72 x 72
constexpr unsigned IDB_RELAY_PICTURE_LAST = 341;
constexpr unsigned IDB_CONTROLLER_KAZ2 = 353;  // serial controllers by model, 120 x 90
constexpr unsigned IDB_CONTROLLER_KAZ16 = 354;
constexpr unsigned IDB_CONTROLLER_KAZ32 = 355;
constexpr unsigned IDB_DEVICE_SERVER = 356;    // how a controller is reached, 120 x 90: an Ethernet device server,
constexpr unsigned IDB_MODEM = 357;            // a modem,
constexpr unsigned IDB_SERIAL_CABLE = 358;     // a USB-to-serial cable
constexpr unsigned IDB_UNTIL_NEXT_EVENT = 361; // a thermostat with a clock, 32 x 32
constexpr unsigned IDB_SEND_SCHEDULES = 373; // schedules going down to the controllers, 64 x 64
constexpr unsigned IDI_POLLING = 376;       // the polling-intervals dialog, 32 x 32
constexpr unsigned IDI_OPTIONS = 378;       // the options dialog, 32 x 32
constexpr unsigned IDB_SPLASH = 396;        // the splash picture
constexpr unsigned IDB_CLOCK_SYNC = 413;    // a clock being set, 64 x 64
constexpr unsigned IDB_RELAY_MODULE = 414;   // a web relay module, 120 x 90
constexpr unsigned IDB_POVYIL_BANNER = 424; // the banner of the IP-thermostat pages, 229 x 66
constexpr unsigned IDB_LOCATION = 454;      // the default location picture, 48 x 48
constexpr unsigned IDB_BULLHORN = 501;      // 501 to 509: named custom web page icons, 16 x 16
constexpr unsigned IDB_CCTV = 502;
constexpr unsigned IDB_XMASTREE = 503;
constexpr unsigned IDB_PHONE = 504;
constexpr unsigned IDB_KEYPAD = 505;
constexpr unsigned IDB_LIGHTBULB = 506;
constexpr unsigned IDB_LOCK = 507;
constexpr unsigned IDB_MENORAH = 508;
constexpr unsigned IDB_SPRINKLER = 509;
constexpr unsigned IDB_IMPORT = 510;        // the custom web page dialog's placeholder for an imported icon

namespace res {

// The picture of an id; a strip of equal images side by side for the lists.
// A null pixmap for an unknown id.
QPixmap LoadBitmap(unsigned nID);
// The image of a strip; a null pixmap when out of range.
QPixmap StripImage(const QPixmap& strip, int nImageSize, int nIndex);
// The program's window icon.
QPixmap ProgramIcon(int nSize);

// A pen with round joins and caps, as the drawings use.
QPen RoundPen(qreal width, const QColor& colour);
// Drawing on a 100 x 100 canvas scaled to the picture's size.
QPixmap RenderGlyph(int nWidth, int nHeight, const std::function<void(QPainter&)>& glyph);
// The relay pictures of LoadBitmap.
QPixmap LoadRelayBitmap(unsigned nID);
// The serial controller pictures of LoadBitmap: the controllers, how they are
// reached, the relay module of their bus.
QPixmap LoadDeviceBitmap(unsigned nID);

} // namespace res
