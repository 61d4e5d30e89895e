/*
 * Tests for saving and reading project files. A CJovDoc filled with every element kind is written
 * as XML by CProjectFile and read into a second document with its own recording host. Both
 * documents are compared line by line through Describe, and against pinned data files. Further
 * tests cover the host calls made while reading and the rules for ids, passwords, expand flags,
 * text encoding, repeated ids and nesting depth. They also cover refused or broken files, failed
 * saves, the save-changes prompt and project names. CJovDoc::SetDoc selects the document that
 * CProjectFile reads and writes, so tests switch it around each store or restore and switch it
 * back.
 */
#include "DocTestSupport.h"

#include <arpa/inet.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/CProjectFile.h"
#include "model/Elements.h"
#include "model/Utilities.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

using namespace Elements;
using mtest::DocTest;
using mtest::RecordingHost;
using Ids = std::vector<uint32_t>;

namespace {

// Dotted decimal form of the address, so addresses can be compared as text.
QString Ip(const sockaddr_in& addr)
{
    return QString::fromLatin1(inet_ntoa(addr.sin_addr));
}

// The port is stored as given, not converted with htons, and the tests read sin_port back the same
// way.
sockaddr_in Address(const char* pszIp, uint16_t wPort)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // inet_addr returns INADDR_NONE (all ones) for text that is not an address, which the reading
    // tests expect back.
    addr.sin_addr.s_addr = inet_addr(pszIp);
    addr.sin_port = wPort;
    return addr;
}

// Every element the file stores, with every field the file stores, one line
// each, in id order; the tree's expanded flags of locations and thermostats.
QStringList Describe(const CJovDoc& doc, RecordingHost& host)
{
    QStringList lines;
    Ids ids;
    // An all-ones type mask collects every element, whatever its kind.
    doc.GetElementsByType(0xFFFFFFFF, ids);
    for (uint32_t dwID : ids) {
        // The type is printed in hex and the parent as a decimal id; root locations have parent 0.
        QString line = QStringLiteral("%1 type %2 parent %3 \"%4\"")
                           .arg(dwID).arg(doc.GetElementType(dwID), 0, 16).arg(doc.GetParentID(dwID))
                           .arg(doc.GetElementName(dwID));
        // Each typed getter returns null for other kinds, so only the block of the element's own
        // kind adds to the line.
        if (const SLocationData* p = doc.GetLocationData(dwID))
            line += QStringLiteral(" image %1 user %2 password %3 expanded %4")
                        .arg(p->strImagePath, p->strUser, p->strPassword).arg(host.IsItemExpanded(dwID));
        if (const SPovYilData* p = doc.GetPovYilData(dwID))
            line += QStringLiteral(" %1:%2 http %3 mac %4 user %5 password %6 expanded %7")
                        .arg(Ip(p->addr)).arg(p->addr.sin_port).arg(p->wHttpPort)
                        .arg(p->strMac, p->strUser, p->strPassword).arg(host.IsItemExpanded(dwID));
        if (const SCustomUrlData* p = doc.GetCustomUrlData(dwID))
            line += QStringLiteral(" url %1 image %2").arg(p->strUrl, p->strImagePath);
        // The twelve relay and input names are joined with "|" into one argument to keep the arg
        // chain short; then come the eight icons, time zone and DST flag.
        if (const SWebRelayData* p = doc.GetWebRelayData(dwID))
            line += QStringLiteral(" %1:%2 names %3 icons %4 %5 %6 %7 %8 %9 %10 %11 tz %12 dst %13")
                        .arg(Ip(p->addr)).arg(p->addr.sin_port)
                        .arg(QStringList({p->Relay1Name, p->Relay2Name, p->Relay1OnStateName, p->Relay1OffStateName,
                                          p->Relay2OnStateName, p->Relay2OffStateName, p->Input1Name, p->Input2Name,
                                          p->Input1OnStateName, p->Input1OffStateName, p->Input2OnStateName,
                                          p->Input2OffStateName}).join(u'|'))
                        .arg(p->Relay1OnIcon).arg(p->Relay1OffIcon).arg(p->Relay2OnIcon).arg(p->Relay2OffIcon)
                        .arg(p->Input1OnIcon).arg(p->Input1OffIcon).arg(p->Input2OnIcon).arg(p->Input2OffIcon)
                        .arg(p->Timezone).arg(p->AdjustForDST);
        lines << line;
    }
    // One line per element; two lists of lines are equal only if ids, kinds, parents and stored
    // fields all match.
    return lines;
}

// Adds an element of kind T under dwParent. The name is set only when given, so otherwise T's
// default name is kept and tested.
template <class T>
void AddPage(CJovDoc& doc, uint32_t dwID, uint32_t dwParent, const char* pszName = nullptr)
{
    auto page = std::make_unique<T>(dwID);
    page->dwParentID = dwParent;
    if (pszName)
        page->strName = QString::fromUtf8(pszName);
    // ASSERT_TRUE in a void helper leaves only this helper; the calling test continues.
    ASSERT_TRUE(doc.AddElement(std::move(page)));
}

// Locations with pictures, IP thermostats with their pages and passwords,
// custom web pages, web relays with schedules, and expanded and collapsed items.
void BuildEveryKind(CJovDoc& doc, RecordingHost& host)
{
    // Pictures inside the data folder are stored and read back with the same full path.
    const QString strData = GetDataFolder();

    auto north = std::make_unique<SLocationData>(1);
    north->strName = QString::fromUtf8("Nord-Süd");
    north->strImagePath = strData + "house.png";
    north->strUser = "cloud@example.test";
    north->strPassword = QString::fromUtf8("pässwörd");
    ASSERT_TRUE(doc.AddElement(std::move(north)));
    // host.expanded is what IsItemExpanded reports. Ids left out of it are written as collapsed.
    host.expanded.insert(1);

    auto cafe = std::make_unique<SPovYilData>(2);
    cafe->dwParentID = 1;
    cafe->strName = QString::fromUtf8("Café");
    cafe->addr = Address("10.0.0.5", 4000);
    cafe->wHttpPort = 8080;
    cafe->strMac = "00:11:22:33:44:55";
    cafe->strUser = "admin";
    // The password mixes non-ASCII letters with XML special characters, so enciphering and
    // escaping must both round-trip.
    cafe->strPassword = QString::fromUtf8("Geheim-ß<&>\"'");
    // Model 2 keeps its Remote page (id 14) in the file; WritingRules shows that model 3 drops it.
    cafe->nModelCode = 2;
    ASSERT_TRUE(doc.AddElement(std::move(cafe)));
    host.expanded.insert(2);
    // One page of each of the thirteen thermostat page kinds, ids 3 to 15, so no page is missing
    // for this thermostat.
    AddPage<SPovYilScheduleData>(doc, 3, 2);
    AddPage<SPovYilVacationData>(doc, 4, 2);
    AddPage<SPovYilEventData>(doc, 5, 2);
    AddPage<SPovYilWeatherData>(doc, 6, 2);
    AddPage<SPovYilConfigBasicData>(doc, 7, 2);
    AddPage<SPovYilDipSwitchesData>(doc, 8, 2);
    AddPage<SPovYilAlertsData>(doc, 9, 2);
    AddPage<SPovYilAlertDelaysData>(doc, 10, 2);
    AddPage<SPovYilEmailData>(doc, 11, 2);
    AddPage<SPovYilNetworkData>(doc, 12, 2);
    AddPage<SPovYilDateTimeData>(doc, 13, 2);
    AddPage<SPovYilRemoteData>(doc, 14, 2);
    AddPage<SPovYilRelayData>(doc, 15, 2);

    // A second thermostat with only two pages and no HTTP port, MAC or password. It is not
    // expanded, and reading reports its missing pages.
    auto office = std::make_unique<SPovYilData>(16);
    office->dwParentID = 1;
    office->strName = "Office";
    office->addr = Address("10.0.0.6", 4001);
    office->nModelCode = 3;
    ASSERT_TRUE(doc.AddElement(std::move(office)));
    AddPage<SPovYilScheduleData>(doc, 17, 16, "Weekly");
    AddPage<SPovYilDateTimeData>(doc, 18, 16);

    auto cam = std::make_unique<SCustomUrlData>(19);
    cam->dwParentID = 1;
    cam->strName = "Cam";
    cam->strUrl = "http://10.0.0.9/view?a=1&b=2";
    cam->strImagePath = strData + "cam.png";
    ASSERT_TRUE(doc.AddElement(std::move(cam)));
    auto alarm = std::make_unique<SCustomUrlData>(20);
    alarm->dwParentID = 1;
    alarm->strName = "Alarm";
    alarm->strUrl = "https://alarm.example.test/";
    // A name rather than a path as the image; it is kept as given and not reported to the host as
    // a picture.
    alarm->strImagePath = "Bullhorn";
    ASSERT_TRUE(doc.AddElement(std::move(alarm)));

    auto gate = std::make_unique<SWebRelayData>(21);
    gate->dwParentID = 1;
    gate->strName = "Gate";
    gate->addr = Address("10.0.0.20", 8081);
    gate->Relay1Name = "Lock";
    gate->Relay2Name = "Light";
    gate->Relay1OnStateName = "Locked";
    gate->Relay1OffStateName = "Open";
    gate->Relay2OnStateName = "On";
    gate->Relay2OffStateName = "Off";
    gate->Input1Name = "Door";
    gate->Input2Name = "Motion";
    gate->Input1OnStateName = "Closed";
    gate->Input1OffStateName = "Ajar";
    gate->Input2OnStateName = "Seen";
    gate->Input2OffStateName = "Quiet";
    gate->Relay1OnIcon = 1;
    gate->Relay1OffIcon = 2;
    gate->Relay2OnIcon = 3;
    gate->Relay2OffIcon = 4;
    gate->Input1OnIcon = 5;
    gate->Input1OffIcon = 6;
    gate->Input2OnIcon = 7;
    // 12 is the last icon number used here; icons 8 to 11 go unused.
    gate->Input2OffIcon = 12;
    gate->Timezone = "Pacific Standard Time";
    gate->AdjustForDST = 0;
    ASSERT_TRUE(doc.AddElement(std::move(gate)));
    AddPage<SScheduleWebRelayData>(doc, 22, 21, "Schedule");

    // A second root location whose web relay has only a name, so defaults for address and port are
    // saved and read back.
    auto shed = std::make_unique<SLocationData>(23);
    shed->strName = "Warehouse";
    shed->strImagePath = strData + "shed.jpg";
    ASSERT_TRUE(doc.AddElement(std::move(shed)));
    auto door = std::make_unique<SWebRelayData>(24);
    door->dwParentID = 23;
    door->strName = "Door";
    ASSERT_TRUE(doc.AddElement(std::move(door)));
    AddPage<SScheduleWebRelayData>(doc, 25, 24, "Nights");
}

// DocTest provides the document doc, its recording host and the trace lines; this fixture adds a
// temporary folder for written files.
class ProjectFileTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char* pszName) const { return m_dir.filePath(QString::fromLatin1(pszName)); }

    static QByteArray ReadAll(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteAll(const QString& strPath, const QByteArray& bytes)
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Reads the file into a second, empty document with its own host.
    struct Reopened
    {
        CJovDoc doc;
        RecordingHost host;
    };
    // The host is attached before SetDoc and OnOpenDocument so every call made while reading is
    // recorded. Setting the fixture's doc back afterwards keeps later StoreAll calls on the
    // original project. Detaching the host at the end means further calls on the reopened document
    // record nothing.
    std::unique_ptr<Reopened> Reopen(const QString& strPath)
    {
        auto reopened = std::make_unique<Reopened>();
        reopened->doc.SetHost(&reopened->host);
        CJovDoc::SetDoc(&reopened->doc);
        // Starting from a new, empty document means everything found afterwards came from the
        // file.
        reopened->doc.OnNewDocument();
        EXPECT_TRUE(reopened->doc.OnOpenDocument(strPath));
        CJovDoc::SetDoc(&doc);
        reopened->doc.SetHost(nullptr);
        return reopened;
    }

    QTemporaryDir m_dir;
};

TEST_F(ProjectFileTest, EveryKindSavesAndReopensEqual)
{
    BuildEveryKind(doc, host);
    const QString strPath = Path("site.zantrelip");
    ASSERT_TRUE(doc.OnSaveDocument(strPath));
    // A successful save clears the modified flag.
    EXPECT_FALSE(doc.IsModified());

    auto reopened = Reopen(strPath);
    const QStringList original = Describe(doc, host);
    // 25 elements, ids 1 to 25, as built by BuildEveryKind.
    ASSERT_EQ(original.size(), 25);
    EXPECT_EQ(Describe(reopened->doc, reopened->host).join(u'\n'), original.join(u'\n'));
    mtest::ExpectChildrenAsRecorded(reopened->doc);
    EXPECT_FALSE(reopened->doc.IsModified());
    EXPECT_EQ(reopened->doc.GetPathName(), strPath);
    // The title is the file name without its extension.
    EXPECT_EQ(reopened->doc.GetTitle(), "site");
    // New ids continue above the restored ones.
    EXPECT_EQ(reopened->doc.NewElementID(), 26u);

    // Saving what was read writes the same bytes again, once the thermostat
    // has told its model again (the Remote node depends on it).
    reopened->doc.GetPovYilData(2)->nModelCode = 2;
    // StoreAll writes whichever document SetDoc selected, so the reopened one is selected and
    // given its host for the expand flags, then the original is restored.
    CJovDoc::SetDoc(&reopened->doc);
    reopened->doc.SetHost(&reopened->host);
    EXPECT_TRUE(CProjectFile::StoreAll(Path("again.zantrelip")));
    reopened->doc.SetHost(nullptr);
    CJovDoc::SetDoc(&doc);
    // Compared as std::string so a mismatch is printed as readable text.
    EXPECT_EQ(ReadAll(Path("again.zantrelip")).toStdString(), ReadAll(strPath).toStdString());

    // Opened over the project it came from: the same ids again, nothing twice.
    ASSERT_TRUE(doc.OnOpenDocument(strPath));
    // Reading over the same document replaces its contents rather than adding to them, so the
    // count stays at 25.
    EXPECT_EQ(Describe(doc, host).size(), 25);
    mtest::ExpectChildrenAsRecorded(doc);
}

TEST_F(ProjectFileTest, GoldenFilePinsTheBytesWritten)
{
    BuildEveryKind(doc, host);
    const QString strGolden = QStringLiteral(CORVANE_TEST_DATA_DIR "/every-kind.zantrelip");
    // CORVANE_WRITE_GOLDEN=1 writes the file anew after a deliberate format change.
    if (qEnvironmentVariableIsSet("CORVANE_WRITE_GOLDEN")) {
        // With the variable set, the pinned file is rewritten from this build before it is
        // compared, so the comparison then passes trivially.
        ASSERT_TRUE(CProjectFile::StoreAll(strGolden));
    }
    const QByteArray golden = ReadAll(strGolden);
    // An empty read means the pinned file could not be read, and this stops the test there.
    ASSERT_FALSE(golden.isEmpty());
    const QString strPath = Path("golden.zantrelip");
    ASSERT_TRUE(CProjectFile::StoreAll(strPath));
    EXPECT_EQ(ReadAll(strPath).toStdString(), golden.toStdString());
}

TEST_F(ProjectFileTest, GoldenFileOpens)
{
    // The pinned file (also what earlier versions wrote) reads into the project it came from.
    BuildEveryKind(doc, host);
    // The reading side of the pinned file: what it holds must match the freshly built project
    // field by field.
    auto reopened = Reopen(QStringLiteral(CORVANE_TEST_DATA_DIR "/every-kind.zantrelip"));
    EXPECT_EQ(Describe(reopened->doc, reopened->host), Describe(doc, host));
}

TEST_F(ProjectFileTest, ReadingFollowsTheFileOrderAndAsksForMissingParts)
{
    BuildEveryKind(doc, host);
    ASSERT_TRUE(CProjectFile::StoreAll(Path("site.zantrelip")));
    auto reopened = Reopen(Path("site.zantrelip"));
    // The expected sequence shows the rules of reading. A thermostat's pages follow it directly,
    // and only expanded items get an "expand" call, while collapsed thermostats and locations get
    // "collapse". The custom page picture "cam.png" is reported before its item, but the named
    // image "Bullhorn" is not. Missing thermostat pages are asked for only after the whole file
    // has been read, and the tree is sorted last.
    const QStringList& calls = reopened->host.calls;
    // Locations, their thermostats with pages, pictures of custom web pages,
    // web relays with schedules, then the missing pages of each thermostat.
    const QStringList expected = {
        "clear content", "clear content", "empty tree",
        "item 0x1 under 0x0", "select 0x1", "expand 0x1",
        "item 0x2 under 0x1", "row povyil 0x2", "build 0x2 mode 1 kind 512 10.0.0.5:4000",
        "item 0x3 under 0x2", "item 0x4 under 0x2", "item 0x5 under 0x2", "item 0x6 under 0x2",
        "item 0x7 under 0x2", "item 0x8 under 0x2", "item 0x9 under 0x2", "item 0xa under 0x2",
        "item 0xb under 0x2", "item 0xc under 0x2", "item 0xd under 0x2", "item 0xe under 0x2",
        "item 0xf under 0x2", "expand 0x2",
        "item 0x10 under 0x1", "row povyil 0x10", "build 0x10 mode 1 kind 512 10.0.0.6:4001",
        "item 0x11 under 0x10", "item 0x12 under 0x10", "collapse 0x10",
        "image " + GetDataFolder() + "cam.png", "item 0x13 under 0x1", "item 0x14 under 0x1",
        "item 0x15 under 0x1", "row relay 0x15", "build 0x15 mode 1 kind 1024 10.0.0.20:8081",
        "item 0x16 under 0x15", "select 0x16", "missing schedule 0x15", "expand 0x1",
        "item 0x17 under 0x0", "select 0x17", "expand 0x17",
        "item 0x18 under 0x17", "row relay 0x18", "build 0x18 mode 1 kind 1024 0.0.0.0:80",
        "item 0x19 under 0x18", "select 0x19", "missing schedule 0x18", "collapse 0x17",
        "missing pages 0x2", "missing pages 0x10", "sort",
    };
    // Joined with newlines so a failure shows both lists as readable blocks.
    EXPECT_EQ(calls.join(u'\n'), expected.join(u'\n'));
}

TEST_F(ProjectFileTest, WritingRules)
{
    // An empty project: the version alone.
    ASSERT_TRUE(CProjectFile::StoreAll(Path("empty.zantrelip")));
    // The exact bytes of an empty project: declaration, root and file version, four-blank indent,
    // each line ending in a newline.
    EXPECT_EQ(ReadAll(Path("empty.zantrelip")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<Project>\n"
              "    <FileVersion>2</FileVersion>\n</Project>\n");

    // Ids are written as signed 32-bit numbers: 0x80000001 = 2147483649, minus 2^32, gives
    // -2147483647.
    auto location = std::make_unique<SLocationData>(0x80000001);   // beyond the signed range
    ASSERT_TRUE(doc.AddElement(std::move(location)));
    auto stat = std::make_unique<SPovYilData>(2);
    stat->dwParentID = 0x80000001;
    stat->nModelCode = 3;
    ASSERT_TRUE(doc.AddElement(std::move(stat)));
    AddPage<SPovYilScheduleData>(doc, 3, 2);
    AddPage<SPovYilScheduleData>(doc, 4, 2);   // two weekly schedules: neither is written
    AddPage<SPovYilRemoteData>(doc, 5, 2);     // model 3: no Remote node
    AddPage<SPovYilEventData>(doc, 6, 2);
    // The bytes are produced without writing a file.
    const QByteArray bytes = CProjectFile::StoreAllToBytes();
    // The location is not in host.expanded, so its flag is written as false.
    EXPECT_TRUE(bytes.contains("<Location ID=\"-2147483647\" expand=\"false\">")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("<Schedule"));
    EXPECT_FALSE(bytes.contains("<Remote"));
    EXPECT_TRUE(bytes.contains("<Event ID=\"6\">"));
    // An empty password is still enciphered: 16 hexadecimal digits.
    EXPECT_EQ(bytes.count("<Password>7E26F368FE907B7B</Password>"), 2);
}

TEST_F(ProjectFileTest, ReadingRules)
{
    // The file exercises the reading rules. It uses a root name other than Project, a newer file
    // version and 8-bit names. It also holds bad values, renamed pages, duplicate page kinds, id 0
    // and expand flags in several spellings.
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<Projekt>\n"                                         // any root name
        "  <FileVersion>7</FileVersion>\n"
        "  <Location ID=\"10\">\n"                            // no expand: expanded
        "    <Name>Caf\xE9 Stra\xDF" "e</Name>\n"             // Windows-1252 bytes
        "    <Image>lot.png</Image>\n"
        "    <Password>zz</Password>\n"                       // undecodable: stays empty
        "    <POVYIL ID=\"11\">\n"                            // no expand: collapsed
        "      <Name>A</Name><EthernetIP>not an address</EthernetIP><EthernetPort>70000</EthernetPort>\n"
        "      <Weatherbug ID=\"12\"><Name>WEATHERBUG</Name></Weatherbug>\n"
        "      <Relay ID=\"13\"><Name>humidity</Name></Relay>\n"
        "      <Remote ID=\"14\"><Name>Sensors</Name></Remote>\n"
        "      <Schedule ID=\"0\"><Name>skipped</Name></Schedule>\n"
        "      <Vacation ID=\"15\"><Name>First</Name></Vacation>\n"
        "      <Vacation ID=\"16\"><Name>Second</Name></Vacation>\n"
        "    </POVYIL>\n"
        "    <POVYIL ID=\"17\" expand=\"YES\"><Relay ID=\"18\"><Name>Humidity</Name></Relay></POVYIL>\n"
        "    <CustomURL ID=\"0\"><Name>skipped</Name></CustomURL>\n"
        "    <CustomURL ID=\"19\"><Image>/pics/x.gif</Image></CustomURL>\n"
        "    <CustomURL ID=\"20\"><Image>Phone</Image></CustomURL>\n"
        "    <WebRelay ID=\"21\"><Name>R</Name>\n"
        "      <WebRelaySchedule ID=\"22\"><Name>One</Name></WebRelaySchedule>\n"
        "      <WebRelaySchedule ID=\"23\"><Name>Two</Name></WebRelaySchedule>\n"
        "    </WebRelay>\n"
        "  </Location>\n"
        "  <Location ID=\"30\" expand=\"0\"><Image>C:\\old\\pic.bmp</Image></Location>\n"
        "  <Location ID=\"31\" expand=\"maybe\"/>\n"             // any other value: expanded
        "  <Location ID=\"0\"><POVYIL ID=\"40\"/></Location>\n"  // skipped with its children
        "</Projekt>\n";
    WriteAll(Path("rules.zantrelip"), file);
    auto reopened = Reopen(Path("rules.zantrelip"));
    CJovDoc& d = reopened->doc;
    RecordingHost& h = reopened->host;
    const QString strData = GetDataFolder();

    // The Windows-1252 bytes E9 and DF come back as é and ß.
    EXPECT_EQ(d.GetElementName(10), QString::fromUtf8("Café Straße"));
    // A bare file name is placed in the data folder; the absolute paths at 841 and 846 are kept
    // unchanged.
    EXPECT_EQ(d.GetLocationData(10)->strImagePath, strData + "lot.png");
    // A password that does not decode leaves the field at its default, empty.
    EXPECT_EQ(d.GetLocationData(10)->strPassword, "");
    EXPECT_TRUE(h.IsItemExpanded(10));
    EXPECT_FALSE(h.IsItemExpanded(11));
    EXPECT_TRUE(h.IsItemExpanded(17));
    EXPECT_FALSE(h.IsItemExpanded(30));
    EXPECT_TRUE(h.IsItemExpanded(31));
    // "not an address" gives INADDR_NONE, all bits set.
    EXPECT_EQ(d.GetPovYilData(11)->addr.sin_addr.s_addr, 0xFFFFFFFFu);
    // The port is cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(d.GetPovYilData(11)->addr.sin_port, 70000 & 0xFFFF);
    // A Weatherbug page named "WEATHERBUG" is read under the name "Weather".
    EXPECT_EQ(d.GetElementName(12), "Weather");
    // A relay page named "humidity" in lower case keeps its name, while the page named exactly
    // "Humidity" (837) is read as "Humidity/Relays".
    EXPECT_EQ(d.GetElementName(13), "humidity");
    EXPECT_EQ(d.GetElementName(18), "Humidity/Relays");
    // The thermostat has no model code here, yet the Remote page is still created.
    EXPECT_NE(d.GetPovYilRemoteData(14), nullptr);          // read whatever the model
    EXPECT_EQ(d.GetElementName(15), "First");
    // Only the first Vacation node is read; the second id is never added.
    EXPECT_FALSE(d.ElementExists(16));                      // only the first node of a name
    EXPECT_EQ(d.GetCustomUrlData(19)->strImagePath, "/pics/x.gif");
    EXPECT_EQ(d.GetCustomUrlData(20)->strImagePath, "Phone");
    // A missing Name keeps the element's default name, "URL" for a custom web page.
    EXPECT_EQ(d.GetElementName(19), "URL");                 // missing values keep the defaults
    EXPECT_EQ(d.GetElementName(22), "One");
    // As with thermostat pages, only the first web relay schedule is read.
    EXPECT_FALSE(d.ElementExists(23));
    EXPECT_EQ(d.GetLocationData(30)->strImagePath, "C:\\old\\pic.bmp");
    // A location without an Image node gets the data folder itself as its image path.
    EXPECT_EQ(d.GetLocationData(31)->strImagePath, strData);   // no picture: the data folder
    // An id of 0 skips the element together with everything below it.
    EXPECT_FALSE(d.ElementExists(40));
    // A web relay without values: default port, no icons, no daylight saving.
    const SWebRelayData* pRelay = d.GetWebRelayData(21);
    // With no address values, the relay keeps address 0 and port 80.
    EXPECT_EQ(pRelay->addr.sin_port, 80);
    EXPECT_EQ(pRelay->addr.sin_addr.s_addr, 0u);
    // Both icons are unsigned or zero by default, so a zero sum means neither was set.
    EXPECT_EQ(pRelay->Relay1OnIcon + pRelay->Input2OffIcon, 0);
    EXPECT_EQ(pRelay->AdjustForDST, 0);
    // Only the custom page's path picture is reported; the named image "Phone" and the location
    // pictures are not.
    EXPECT_EQ(h.Calls("image"), QStringList({"image /pics/x.gif"}));
    // A version other than the one written (2) is logged at level 2 and still read.
    EXPECT_TRUE(trace.lines.contains("2 Restoring project file version 7"));
}

// A file that starts with a UTF-8 byte-order mark was written as UTF-8 by
// another program: its texts are read as UTF-8, also where a character lies
// outside the 8-bit code page.
TEST_F(ProjectFileTest, AFileWithAByteOrderMarkIsReadAsUtf8)
{
    // UTF-8 text with Ω and €, neither of which exists in the 8-bit code page; only the byte-order
    // mark decides the reading.
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                            "<Project>\n"
                            "  <FileVersion>2</FileVersion>\n"
                            "  <Location ID=\"10\" expand=\"true\">\n"
                            "    <Name>" + QString::fromUtf8("Café Straße Ωmega").toUtf8() + "</Name>\n"
                            "    <POVYIL ID=\"11\"><Name>" + QString::fromUtf8("Büro €").toUtf8() + "</Name></POVYIL>\n"
                            "  </Location>\n"
                            "</Project>\n";
    // EF BB BF is the UTF-8 byte-order mark.
    WriteAll(Path("bom.zantrelip"), "\xEF\xBB\xBF" + body);
    auto reopened = Reopen(Path("bom.zantrelip"));
    EXPECT_EQ(reopened->doc.GetElementName(10), QString::fromUtf8("Café Straße Ωmega"));
    EXPECT_EQ(reopened->doc.GetElementName(11), QString::fromUtf8("Büro €"));

    // Without the mark the same bytes are 8-bit text, as the program writes it.
    WriteAll(Path("plain.zantrelip"), body);
    auto plain = Reopen(Path("plain.zantrelip"));
    // Read as Windows-1252, the UTF-8 bytes of ü (C3 BC) become "Ã¼" and those of € (E2 82 AC)
    // become "â‚¬".
    EXPECT_EQ(plain->doc.GetElementName(11), QString::fromUtf8("BÃ¼ro â‚¬"));
}

TEST_F(ProjectFileTest, RefusedElementsAreLoggedAndReadingGoesOn)
{
    // Every element reuses the location's id. Under a refused thermostat or
    // web relay nothing is read; thermostat 6 and web relay 8 are added, and
    // each of their pages is refused in turn. A location that repeats a
    // location's id lends it its thermostats; one that repeats a thermostat's
    // id gives nothing.
    auto pages = [](const char* pszId) {
        // One empty node for each of the thirteen page kinds, all with the given id.
        QByteArray nodes;
        for (const char* pszPage : {"Schedule", "Vacation", "Event", "Weatherbug", "ConfigBasic", "DipSwitches",
                                    "Alerts", "AlertDelays", "Email", "Network", "DateTime", "Remote", "Relay"})
            nodes += QByteArray("<") + pszPage + " ID=\"" + pszId + "\"/>";
        return nodes;
    };
    // The refusals traced in order are as follows. Thermostat 5 is refused, so its pages (id 9)
    // are not read. Each of the thirteen pages of thermostat 6 is refused, and its second Schedule
    // is skipped. Custom page 5 and web relay 5 are refused, the latter's schedule 10 unread. Web
    // relay 8's schedule 5 is refused, and finally locations 5 and 6 are refused. That makes 1 +
    // 13 + 1 + 1 + 1 + 1 + 1 = 19 lines.
    const QByteArray file = "<Project><Location ID=\"5\"><Name>L</Name>"
                            "<POVYIL ID=\"5\">" + pages("9") + "</POVYIL>"
                            "<POVYIL ID=\"6\">" + pages("5") + "<Schedule ID=\"7\"/></POVYIL>"
                            "<CustomURL ID=\"5\"/>"
                            "<WebRelay ID=\"5\"><WebRelaySchedule ID=\"10\"/></WebRelay>"
                            "<WebRelay ID=\"8\"><WebRelaySchedule ID=\"5\"/></WebRelay></Location>"
                            "<Location ID=\"5\"><POVYIL ID=\"41\"/></Location>"
                            "<Location ID=\"6\"><POVYIL ID=\"42\"/></Location></Project>";
    WriteAll(Path("dups.zantrelip"), file);
    auto reopened = Reopen(Path("dups.zantrelip"));
    // Only lines from RestoreAll are kept, so other trace output does not affect the comparison.
    QStringList refusals = trace.lines.filter("CProjectFile::RestoreAll()");
    EXPECT_EQ(refusals.join(u'\n'), QStringList({
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL schedule at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL vacation at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL event at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL weatherbug at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL config basic at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL dip switches at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL alerts at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL alert delays at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL email at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL network at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL datetime at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL remote at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new POVYIL humidity at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add custom url at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new WebRelay at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new WebRelaySchedule at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new location at dwID = 5",
        "4 CProjectFile::RestoreAll()  unable to add new location at dwID = 6",
    }).join(u'\n'));
    // Pages under a refused thermostat are never read, even though id 9 is free.
    EXPECT_FALSE(reopened->doc.ElementExists(9));
    EXPECT_FALSE(reopened->doc.ElementExists(10));
    EXPECT_FALSE(reopened->doc.ElementExists(7)); // only the first Schedule node is read
    EXPECT_TRUE(reopened->doc.ElementExists(6));
    EXPECT_TRUE(reopened->doc.ElementExists(8));
    // A repeated location's thermostats join the location with that id; under
    // thermostat 6 they would be lost on the next save.
    EXPECT_EQ(reopened->doc.GetParentID(41), 5u);
    EXPECT_FALSE(reopened->doc.ElementExists(42));
}

// A repeated thermostat id once gave the first thermostat a second page of a
// kind; a thermostat with two pages of a kind saves neither, so a renamed
// page was lost on the next save.
TEST_F(ProjectFileTest, ARepeatedThermostatLendsNoPagesToTheFirst)
{
    // The pinned file repeats thermostat id 2; the elements 20 and 21 it would add must be absent.
    auto reopened = Reopen(QStringLiteral(CORVANE_TEST_DATA_DIR "/repeated-thermostat-id.zantrelip"));
    CJovDoc& d = reopened->doc;
    EXPECT_FALSE(d.ElementExists(20));
    EXPECT_FALSE(d.ElementExists(21));
    // Thermostat 2 keeps exactly one weekly schedule, id 3, the one named in the file.
    EXPECT_EQ(d.GetChild(2, ET_POVYIL_SCHEDULE), 3u);
    EXPECT_EQ(d.GetElementName(3), "Upstairs plan");
    // Thermostat 2 stays collapsed, so the expand flag on the repeated node is ignored.
    EXPECT_FALSE(reopened->host.IsItemExpanded(2)) << "the refused copy's expand flag is not applied";
    CJovDoc::SetDoc(&d);
    ASSERT_TRUE(CProjectFile::StoreAll(Path("again.zantrelip")));
    CJovDoc::SetDoc(&doc);
    const QByteArray again = ReadAll(Path("again.zantrelip"));
    // With a single schedule on the thermostat, the Schedule node is written again with its
    // renamed name, at the nesting depth shown by the 16 blanks.
    EXPECT_TRUE(again.contains("<Schedule ID=\"3\">\n                <Name>Upstairs plan</Name>")) << again.toStdString();
}

// tinyxml's flag query ends the program on an empty value; an empty expand
// flag reads as a missing one.
TEST_F(ProjectFileTest, AnEmptyExpandFlagReadsAsAMissingOne)
{
    auto reopened = Reopen(QStringLiteral(CORVANE_TEST_DATA_DIR "/empty-expand.zantrelip"));
    // An empty flag on the location counts as missing and so expands it; on the thermostat (965)
    // it counts as missing and leaves it collapsed.
    EXPECT_TRUE(reopened->host.IsItemExpanded(1));
    EXPECT_FALSE(reopened->host.IsItemExpanded(2));
    EXPECT_EQ(reopened->doc.GetElementName(2), "Hall");
}

TEST_F(ProjectFileTest, SerialControllerFilesAreRefused)
{
    BuildEveryKind(doc, host);
    ASSERT_TRUE(doc.DoSave(Path("site.zantrelip")));
    // A UTF-16 file of the serial-controller format.
    WriteAll(Path("plant.zantrelip"), QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12));
    host.calls.clear();
    // Queued answer for the one message box the refusal shows.
    plat::script::PushMessageBoxAnswer(plat::IDOK);

    EXPECT_FALSE(doc.OnOpenDocument(Path("plant.zantrelip")));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText,
              "KAZ projects are not supported by this release of Zantrel Corvane.");
    Ids ids;
    // The refused open still empties the document it was opened over, and leaves it unmodified.
    EXPECT_EQ(doc.GetElementsByType(0xFFFFFFFF, ids), 0);
    EXPECT_FALSE(doc.IsModified());
    // The title takes the refused file's name even though no path is kept.
    EXPECT_EQ(doc.GetTitle(), "plant");
    // No path is kept: a later save asks where, and the refused file stays as it was.
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    // An empty file dialog answer stands for cancel, so DoFileSave returns false without writing.
    plat::script::PushFileDialogAnswer(QString());
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(ReadAll(Path("plant.zantrelip")), QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12));
}

TEST_F(ProjectFileTest, FilesThatCannotBeOpenedOrRead)
{
    BuildEveryKind(doc, host);
    ASSERT_TRUE(doc.DoSave(Path("site.zantrelip")));
    // Taken before the failed opens, to show a missing file leaves the contents untouched.
    const QStringList before = Describe(doc, host);

    // A missing file: the document keeps its contents and its path.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(Path("missing.zantrelip")));
    EXPECT_EQ(plat::script::MessageBoxes().last().strText,
              "Unable to open file \"" + Path("missing.zantrelip") + "\"");
    EXPECT_EQ(Describe(doc, host), before);
    EXPECT_EQ(doc.GetPathName(), Path("site.zantrelip"));

    // A file that does not parse: told, nothing read, and its path not kept.
    WriteAll(Path("broken.zantrelip"), "<Project><Location ID=\"1\"><Name>X</Location>");
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(Path("broken.zantrelip")));
    EXPECT_EQ(plat::script::MessageBoxes().last().strText,
              "Unable to open file \"" + Path("broken.zantrelip") + "\"");
    Ids ids;
    EXPECT_EQ(doc.GetElementsByType(0xFFFFFFFF, ids), 0);
    // Unlike the missing file, an unparsable file empties the document and drops its path.
    EXPECT_TRUE(doc.GetPathName().isEmpty());

    // A file with no element at all.
    WriteAll(Path("blank.zantrelip"), "<?xml version=\"1.0\"?>\n");
    // A declaration with no root element is refused.
    EXPECT_FALSE(CProjectFile::RestoreAll(Path("blank.zantrelip")));
}

TEST_F(ProjectFileTest, DeeplyNestedFilesAreRefusedWithoutExhaustingTheStack)
{
    // A megabyte of nested tags would overflow the parser's recursion.
    QByteArray deep = "<?xml version=\"1.0\"?>\n<Project>";
    // 200000 opening tags with no closing ones; RestoreAll must refuse the file and return instead
    // of crashing.
    for (int i = 0; i < 200000; ++i)
        deep += "<Location>";
    WriteAll(Path("deep.zantrelip"), deep);
    EXPECT_FALSE(CProjectFile::RestoreAll(Path("deep.zantrelip")));

    // Seventy levels hidden from a check that reads XML otherwise than the
    // parser: end tags before the root, a quote in unknown markup, end tags
    // in the declaration's quoted value. Scaled up, each overflowed the stack.
    for (const char* pszName : {"nesting-closing-tags-first.zantrelip", "nesting-quote-in-unknown.zantrelip",
                                "nesting-closing-tags-in-declaration.zantrelip"}) {
        // Each pinned file must be refused and must leave the document empty.
        EXPECT_FALSE(CProjectFile::RestoreAll(QStringLiteral(CORVANE_TEST_DATA_DIR "/") + pszName)) << pszName;
        Ids ids;
        EXPECT_EQ(doc.GetElementsByType(0xFFFFFFFF, ids), 0) << pszName;
    }

    // Markup that only looks deep is read: tags inside comments and CDATA,
    // self-closing elements and a ">" inside a quoted attribute value.
    QByteArray shallow = "<?xml version=\"1.0\"?>\n<Project>\n<!-- ";
    for (int i = 0; i < 100; ++i)
        shallow += "<Location>";
    shallow += " -->\n<Location ID=\"7\" expand=\"a>b\"><Name><![CDATA[";
    for (int i = 0; i < 100; ++i)
        shallow += "<x>";
    shallow += "]]></Name><POVYIL ID=\"8\"/></Location>\n</Project>\n";
    WriteAll(Path("shallow.zantrelip"), shallow);
    // Depth here is only Project, Location, POVYIL, so the file is read.
    EXPECT_TRUE(CProjectFile::RestoreAll(Path("shallow.zantrelip")));
    EXPECT_NE(doc.GetLocationData(7), nullptr);
    EXPECT_NE(doc.GetPovYilData(8), nullptr);
}

TEST_F(ProjectFileTest, AFailedSaveIsReportedAndLeavesTheDocumentModified)
{
    BuildEveryKind(doc, host);
    // The folder does not exist, so the file cannot be created.
    const QString strPath = Path("no-such-folder/site.zantrelip");
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(doc.OnSaveDocument(strPath));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, "Unable to save file \"" + strPath + "\"");
    // A failed save keeps the modified flag, so the changes are still offered for saving.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(QFile::exists(strPath));
    // The view is updated once even though the save failed.
    EXPECT_EQ(host.Calls("update view"), QStringList({"update view"}));
}

TEST_F(ProjectFileTest, RemovingTheLastLocationSavesAnEmptyProject)
{
    BuildEveryKind(doc, host);
    ASSERT_TRUE(doc.DoSave(Path("site.zantrelip")));
    // Removing both root locations removes everything, since every other element lies below one of
    // them.
    CElementFactory::RemoveLocation(1);
    CElementFactory::RemoveLocation(23);
    EXPECT_TRUE(doc.IsModified());
    // The document still has the path from DoSave, so DoFileSave writes there without a dialog.
    ASSERT_TRUE(doc.DoFileSave());
    auto reopened = Reopen(Path("site.zantrelip"));
    Ids ids;
    EXPECT_EQ(reopened->doc.GetElementsByType(0xFFFFFFFF, ids), 0);
}

TEST_F(ProjectFileTest, AskingToSaveChanges)
{
    // With no changes, SaveModified returns true without showing a box.
    EXPECT_TRUE(doc.SaveModified());   // unmodified: nothing asked
    BuildEveryKind(doc, host);

    plat::script::PushMessageBoxAnswer(plat::IDCANCEL);
    // Cancel stops the caller; the prompt names an unsaved project "Untitled".
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(plat::script::MessageBoxes().last().strText,
              "Changes to the project and/or tree positions have been made.\n\nSave changes Untitled?");
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    // No returns true without saving, so the caller may go on.
    EXPECT_TRUE(doc.SaveModified());

    // Yes on an unsaved project asks for the file; cancelling that cancels.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushFileDialogAnswer(QString());
    // Yes on a project with no path opens a file dialog, and an empty answer cancels the whole
    // prompt.
    EXPECT_FALSE(doc.SaveModified());
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushFileDialogAnswer(Path("chosen.zantrelip"));
    // A chosen path is saved to, clears the modified flag and becomes the document's path.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("chosen.zantrelip"));
    EXPECT_TRUE(plat::script::FileDialogs().last().bSave);

    // Marked modified again so the next prompt shows the new project name, the file name without
    // extension.
    doc.SetModifiedFlag();
    plat::script::PushMessageBoxAnswer(plat::IDCANCEL);
    doc.SaveModified();
    EXPECT_EQ(plat::script::MessageBoxes().last().strText,
              "Changes to the project and/or tree positions have been made.\n\nSave changes chosen?");
}

TEST_F(ProjectFileTest, OpeningBeforeStartUpFinishedIsLeftToTheFrame)
{
    // Before start-up is finished, OnOpenDocument reads nothing. It returns true and hands the
    // path to the host as a posted open.
    g_bReady = false;
    EXPECT_TRUE(doc.OnOpenDocument(Path("later.zantrelip")));
    EXPECT_EQ(host.calls, QStringList({"post open " + Path("later.zantrelip")}));
}

TEST_F(ProjectFileTest, EmptyingAndNotifying)
{
    BuildEveryKind(doc, host);
    host.calls.clear();
    doc.DeleteContents();
    // The host is told to clear its content once.
    EXPECT_EQ(host.calls, QStringList({"clear content"}));
    // With no elements left, new ids start again from 1.
    EXPECT_EQ(doc.NewElementID(), 1u);   // ids start again from the contents

    // While the program closes, the frame is not asked to empty its windows.
    const bool bClosing = g_bClosing;
    g_bClosing = true;
    host.calls.clear();
    doc.DeleteContents();
    g_bClosing = bClosing;
    EXPECT_TRUE(host.calls.isEmpty());

    // The hint 5 is passed on to both the views and the table.
    doc.NotifyViews(5, nullptr);
    EXPECT_EQ(host.calls, QStringList({"views notified 0x5", "table notified 0x5"}));
}

TEST_F(ProjectFileTest, NamesOfTheProject)
{
    // Without a path, the title and the folder are both empty.
    EXPECT_EQ(doc.GetProjectTitle(), "");
    EXPECT_EQ(doc.GetProjectFolder(), "");
    doc.SetPathName("/home/tech/jobs/North.Site.zantrelip");
    // Only the last extension is dropped, so "North.Site" keeps its inner dot.
    EXPECT_EQ(doc.GetProjectTitle(), "North.Site");
    // The folder keeps its trailing slash, so a file name can be appended directly.
    EXPECT_EQ(doc.GetProjectFolder(), "/home/tech/jobs/");
    EXPECT_EQ(doc.GetTitle(), "North.Site");
}

} // namespace
