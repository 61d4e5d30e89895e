/*
 * Tests for several small helpers: serial device discovery against a fake sysfs tree, mapping COM
 * port numbers to device paths and listing them, the program version reader, the shared solid
 * brushes, and the coloured list box's item styles, repainting and drawing. FakeTty builds a
 * throwaway tree that ListSerialDevices reads in place of the real directories. ProfileScope
 * points the settings profile at a temporary file, so port configuration written by a test goes
 * there. The list box tests show real widgets and pump events before checking paints and pixels.
 */
#include <gtest/gtest.h>

#include "uicore/CColorListBox.h"
#include "model/CFileVersionReader.h"
#include "model/ComPorts.h"
#include "uicore/SharedBrushes.h"
#include "platform/CJovSettings.h"
#include "platform/Profile.h"
#include "platform/SerialDevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A fake /sys/class/tty and /dev: each name gets a sysfs entry; hardware-backed
// ones a "device" link, 8250 slots a "type" file.
struct FakeTty
{
    // Holds the whole fake tree and removes it when the struct is destroyed, so each test starts
    // from an empty tree.
    QTemporaryDir root;

    QString Sys() const { return root.path() + "/sys"; }
    QString Dev() const { return root.path() + "/dev"; }

    // Creates sys/<name>, a device subdirectory when bDevice is set, and a type file holding
    // pszType when one is given. It then writes an empty node under dev unless bNode is false.
    // ASSERT_TRUE inside this void helper returns only from the helper, so the calling test keeps
    // running after a failed step.
    void Add(const QString& strName, bool bDevice, const char* pszType = nullptr, bool bNode = true)
    {
        const QString strEntry = Sys() + "/" + strName;
        ASSERT_TRUE(QDir().mkpath(strEntry));
        if (bDevice) {
            ASSERT_TRUE(QDir().mkpath(strEntry + "/device"));
        }
        if (pszType) {
            QFile type(strEntry + "/type");
            ASSERT_TRUE(type.open(QIODevice::WriteOnly));
            type.write(pszType);
        }
        // Made on every call because QFile does not create parent directories when it opens the
        // node below.
        ASSERT_TRUE(QDir().mkpath(Dev()));
        if (bNode) {
            QFile node(Dev() + "/" + strName);
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
    }
};

// Points the settings profile at settings.conf in a temporary directory for the scope's lifetime
// and resets it to an empty path on destruction, so port settings written by a test do not outlive
// it.
class ProfileScope
{
public:
    ProfileScope() { plat::SetProfileFile(m_dir.path() + "/settings.conf"); }
    ~ProfileScope() { plat::SetProfileFile(QString()); }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Entries without a device link (tty0, ptmx, console), the 8250 slot whose type is 0 and the slot
// with no dev node are expected to be dropped. The rest come back grouped as ttyS, ttyUSB, ttyACM,
// ttyAMA and numbered within each group, so ttyS10 follows ttyS0 although it was added first.
TEST(SerialDevices, ListsPresentPortsInPortOrder)
{
    FakeTty tty;
    tty.Add("tty0", false);
    tty.Add("ptmx", false);
    tty.Add("console", false);
    tty.Add("ttyS10", true, "4\n");
    tty.Add("ttyS0", true, "4\n");
    tty.Add("ttyS1", true, "0\n");          // a slot with no UART behind it
    tty.Add("ttyS2", true, "4\n", false);   // no device node
    tty.Add("ttyUSB1", true);
    tty.Add("ttyUSB0", true);
    tty.Add("ttyACM0", true);
    tty.Add("ttyAMA0", true);
    const QString d = tty.Dev() + "/";
    EXPECT_EQ(plat::ListSerialDevices(tty.Sys(), tty.Dev()),
              QStringList({d + "ttyS0", d + "ttyS10", d + "ttyUSB0", d + "ttyUSB1", d + "ttyACM0", d + "ttyAMA0"}));
    // A sysfs root that does not exist yields an empty list.
    EXPECT_TRUE(plat::ListSerialDevices(tty.root.path() + "/missing", tty.Dev()).isEmpty());
}

// Port n maps to the n-th discovered device, for n up to 63. The first port past the list falls
// back to /dev/ttyS(n-1), and 0 and 64 are out of range. With two devices found, for example, port
// 3 maps to /dev/ttyS2.
TEST(SerialDevices, ComPortNumbersMapToDevices)
{
    ProfileScope profile;
    const QStringList devices = plat::ListSerialDevices();
    for (int n = 1; n <= devices.size() && n <= 63; ++n)
        EXPECT_EQ(plat::ComPortDevicePath(n), devices[n - 1]);
    const int nUnlisted = static_cast<int>(devices.size()) + 1;
    EXPECT_EQ(plat::ComPortDevicePath(nUnlisted), QStringLiteral("/dev/ttyS%1").arg(nUnlisted - 1));
    EXPECT_EQ(plat::ComPortDevicePath(0), QString());
    EXPECT_EQ(plat::ComPortDevicePath(64), QString());

    // A configured port: a pseudo-terminal, for example.
    QTemporaryDir dir;
    const QString strPath = dir.path() + "/pts7";
    QFile node(strPath);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    // Port 64 accepts a setting, but the checks below show that it stays outside the usable range
    // of 1 to 63.
    ASSERT_TRUE(settings::ComPortDevice.Write(5, strPath));
    ASSERT_TRUE(settings::ComPortDevice.Write(64, strPath));
    EXPECT_EQ(plat::ComPortDevicePath(5), strPath);
    EXPECT_TRUE(plat::IsComPortConfigured(5));
    EXPECT_FALSE(plat::IsComPortConfigured(64));
    EXPECT_EQ(plat::ComPortDevicePath(64), QString());

    // The preset 99 checks that EnumerateComPorts replaces the list rather than appending to it.
    QList<unsigned> ports{99};
    EXPECT_TRUE(EnumerateComPorts(ports));
    QList<unsigned> expected;
    // Expected ports are the discovered ones, numbered from 1, plus the configured port 5 even
    // when it lies past them. With two devices the list is 1, 2, 5.
    for (unsigned n = 1; n <= 63; ++n)
        if (n == 5 || n <= static_cast<unsigned>(devices.size()))
            expected << n;
    EXPECT_EQ(ports, expected);

    // A configured device that is gone is not listed.
    ASSERT_TRUE(QFile::remove(strPath));
    // Once its configured file no longer exists, port 5 must drop out of the list.
    EnumerateComPorts(ports);
    EXPECT_FALSE(ports.contains(5u));
}

// Before Open and after Close, every query returns an empty string. On the test executable, the
// short version is built from the three version macros. FileVersion, which is also what QueryValue
// returns with no key, adds a zero revision. A key without data, such as CompanyName, returns
// empty.
TEST(CFileVersionReader, AnswersForTheProgramFileOnly)
{
    CFileVersionReader reader;
    EXPECT_EQ(reader.QueryValue(), QString());
    EXPECT_EQ(reader.GetShortProductVersion(), QString());

    ASSERT_TRUE(reader.Open(QCoreApplication::applicationFilePath()));
    const QString strShort = QStringLiteral("%1.%2.%3").arg(CORVANE_VERSION_MAJOR).arg(CORVANE_VERSION_MINOR)
                                 .arg(CORVANE_VERSION_PATCH);
    EXPECT_EQ(reader.GetShortProductVersion(), strShort);
    EXPECT_EQ(reader.QueryValue(), strShort + ".0");
    EXPECT_EQ(reader.QueryValue("FileVersion"), strShort + ".0");
    EXPECT_EQ(reader.QueryValue("CompanyName"), QString());

    reader.Close();
    EXPECT_EQ(reader.QueryValue(), QString());

    QTemporaryDir dir;
    QFile other(dir.path() + "/other");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // An empty file and a path that does not exist both fail to open, and the reader is left
    // answering empty.
    EXPECT_FALSE(reader.Open(other.fileName()));
    EXPECT_FALSE(reader.Open(dir.path() + "/missing"));
    EXPECT_EQ(reader.GetShortProductVersion(), QString());
}

// Attach installs a hand-built block. The MS word packs 4 and 2 and the LS word packs 17 and 3.
// The short form keeps only the first three numbers, while QueryValue returns the stored
// file-version string as it is.
TEST(CFileVersionReader, ShortProductVersionDropsTheRevision)
{
    CFileVersionReader reader;
    auto pBlock = std::make_unique<CFileVersionReader::VersionBlock>();
    pBlock->dwProductVersionMS = (4u << 16) | 2u;
    pBlock->dwProductVersionLS = (17u << 16) | 3u;
    pBlock->strFileVersion = QStringLiteral("4, 2, 17, 3");
    reader.Attach(std::move(pBlock));
    EXPECT_EQ(reader.GetShortProductVersion(), QStringLiteral("4.2.17"));
    EXPECT_EQ(reader.QueryValue(), QStringLiteral("4, 2, 17, 3"));
}

TEST(SharedBrushes, Colours)
{
    struct Case { const QBrush* pBrush; QColor colour; };
    const Case cases[] = {
        {&g_brMint, QColor(235, 255, 244)},   {&g_brGreen, QColor(161, 229, 191)},
        {&g_brPaleBlue, QColor(213, 214, 255)}, {&g_brWhite, QColor(255, 255, 255)},
        {&g_brLightGrey, QColor(211, 211, 211)}, {&g_brRed, QColor(255, 0, 0)},
    };
    // The streamed colour name labels which case failed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.pBrush->style(), Qt::SolidPattern);
        EXPECT_EQ(c.pBrush->color(), c.colour) << c.colour.name().toStdString();
    }
}

namespace {

// Counts paint events reaching the watched object and returns false, so the events are still
// delivered and painted.
class PaintCounter : public QObject
{
public:
    int nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++nPaints;
        return false;
    }
};

} // namespace

// AddString appends and returns the new row. InsertString returns the row actually used, so 99 on
// a three-item list becomes 3. Row 2 reads "third", shifted down by the insert, and its weight
// defaults to 400.
TEST(CColorListBox, ItemsKeepTheirStyles)
{
    using plat::RGB;
    CColorListBox list;
    EXPECT_EQ(list.AddString("first", RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)), 0);
    EXPECT_EQ(list.AddString("third", RGB(0, 128, 0), RGB(1, 2, 3), RGB(4, 5, 6)), 1);
    EXPECT_EQ(list.InsertString(1, "second", RGB(9, 9, 9), RGB(8, 8, 8), RGB(7, 7, 7)), 1);
    EXPECT_EQ(list.InsertString(99, "last", RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)), 3);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("second"));

    const CColorListBox::ItemStyle style = list.GetItemStyle(2);
    EXPECT_EQ(style.clrText, RGB(0, 128, 0));
    EXPECT_EQ(style.clrBackground, RGB(1, 2, 3));
    EXPECT_EQ(style.clrSelectedBackground, RGB(4, 5, 6));
    EXPECT_EQ(style.nWeight, 400);

    // Styles move with their items.
    delete list.takeItem(0);
    EXPECT_EQ(list.GetItemStyle(0).clrText, RGB(9, 9, 9));

    // With sorting on, AddString returns the sorted position: "a" lands at 0 and pushes "b" to row
    // 1.
    CColorListBox sorted;
    sorted.setSortingEnabled(true);
    sorted.AddString("b", RGB(2, 0, 0), 0, 0);
    EXPECT_EQ(sorted.AddString("a", RGB(1, 0, 0), 0, 0), 0);
    EXPECT_EQ(sorted.AddString("c", RGB(3, 0, 0), 0, 0), 2);
    EXPECT_EQ(sorted.GetItemStyle(1).clrText, RGB(2, 0, 0));
}

// Rows are zero-based. An unchanged colour, row 2 on a two-item list and row -1 must all be
// ignored without a paint. A real change must paint the viewport once, synchronously.
TEST(CColorListBox, SetItemColourRepaintsOnlyOnChange)
{
    using plat::RGB;
    CColorListBox list;
    list.AddString("one", RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255));
    list.AddString("two", RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255));
    list.resize(200, 100);
    list.show();
    QCoreApplication::processEvents();
    // The filter is installed after the first show and event pump, so the initial paints are not
    // counted.
    PaintCounter counter;
    list.viewport()->installEventFilter(&counter);

    list.SetItemColour(1, RGB(0, 0, 0));   // unchanged
    list.SetItemColour(2, RGB(1, 2, 3));   // past the last item
    list.SetItemColour(-1, RGB(1, 2, 3));
    EXPECT_EQ(counter.nPaints, 0);

    list.SetItemColour(1, RGB(0, 160, 0));
    EXPECT_EQ(counter.nPaints, 1);        // at once, not queued
    EXPECT_EQ(list.GetItemStyle(1).clrText, RGB(0, 160, 0));
    EXPECT_EQ(list.GetItemStyle(0).clrText, RGB(255, 0, 0));
}

// Row 1 is current, so it must draw its selected background (200, 0, 0), while row 0 shows its
// plain one (0, 200, 0). Pixels are sampled 20 px right of each row's centre; the rows have empty
// text, so only background is drawn there. Row height is expected to be the font's "M" height plus
// 3.
TEST(CColorListBox, DrawsItemsInTheirColours)
{
    using plat::RGB;
    CColorListBox list;
    list.AddString("", RGB(0, 0, 0), RGB(0, 200, 0), RGB(200, 0, 0));
    list.AddString("", RGB(0, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0));
    list.resize(120, 80);
    list.setCurrentRow(1);
    list.show();
    QCoreApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    const QRect first = list.visualItemRect(list.item(0));
    const QRect second = list.visualItemRect(list.item(1));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.height(), QFontMetrics(list.font()).boundingRect("M").height() + 3);
    EXPECT_EQ(QColor(image.pixel(first.center() + QPoint(20, 0))), QColor(0, 200, 0));
    // The selected item shows its selection background.
    EXPECT_EQ(QColor(image.pixel(second.center() + QPoint(20, 0))), QColor(200, 0, 0));
}
