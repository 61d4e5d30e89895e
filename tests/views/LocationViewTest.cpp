// The location view: the location's picture, the default one for a picture
// that went away, and a dropped picture stored in the location.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "common/QtPrinters.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/Utilities.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"
#include "uicore/CLocationImage.h"
#include "views/CRightViewLocation.h"

namespace {

// Each test starts from a document that holds one location, "Head Office", whose picture is a red
// 32 by 24 PNG in a temporary folder. The view is sized 400 by 300 and pointed at that location by
// its ID. The modified flag is cleared first, so an IsModified check sees only what the view did.
class LocationViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Picture saves into m_dir, so without a valid temporary folder the record would name a
        // file that was never written.
        ASSERT_TRUE(m_dir.isValid());
        auto pLocation = std::make_unique<Elements::SLocationData>(m_doc.NewElementID());
        pLocation->strName = QStringLiteral("Head Office");
        pLocation->strImagePath = Picture(QStringLiteral("Lobby.png"), Qt::red);
        m_dwID = pLocation->dwID;
        ASSERT_TRUE(m_doc.AddElement(std::move(pLocation)));
        // AddElement marks the document modified; clearing the flag here makes a later true come
        // from the view alone.
        m_doc.SetModifiedFlag(false);
        m_view.resize(400, 300);
        // The view finds its location only through dwID; the last test points it at an ID no
        // element has.
        m_view.dwID = m_dwID;
    }
    void TearDown() override
    {
        // Dropped pictures are copied into GetDataFolder(), which outlives the fixture. Removing
        // its files keeps one test's Garden.PNG from turning the next test's copy into a numbered
        // one. The path is joined without a separator, as the expected paths below are too.
        for (const QString& strName : QDir(GetDataFolder()).entryList(QDir::Files))
            QFile::remove(GetDataFolder() + strName);
    }

    // Saves a one-colour PNG under the temporary folder and returns its full path; the colour lets
    // a test tell two copies apart by one pixel.
    QString Picture(const QString& strName, Qt::GlobalColor colour)
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        const QString strPath = m_dir.filePath(strName);
        image.save(strPath, "PNG");
        return strPath;
    }
    // Dereferenced unchecked: valid only while m_dwID names a location in m_doc.
    Elements::SLocationData& Record() { return *m_doc.GetLocationData(m_dwID); }
    CLocationImage& Image() { return *m_view.GetImage(); }

    QTemporaryDir m_dir;
    CJovDoc m_doc;
    CRightViewLocation m_view;
    uint32_t m_dwID = 0;
};

} // namespace

TEST_F(LocationViewTest, ShowsThePictureOrTheDefaultOne)
{
    EXPECT_EQ(m_view.GetDlgItem(CRightViewLocation::IDC_LOCATION_IMAGE), &Image());
    m_view.ClearView();
    EXPECT_TRUE(Image().IsHidden());
    m_view.UpdateView(true);
    EXPECT_FALSE(Image().IsHidden());
    EXPECT_TRUE(Image().HasImage());
    EXPECT_EQ(Image().GetImageFile(), Record().strImagePath);
    EXPECT_TRUE(Image().acceptDrops());

    // The file went away: the default picture, and the record keeps the name.
    const QString strStored = Record().strImagePath;
    // With the file gone, UpdateView(false) shows the default picture and reports no image file,
    // yet it leaves the stored path and the modified flag untouched.
    QFile::remove(strStored);
    m_view.UpdateView(false);
    EXPECT_FALSE(Image().HasImage());
    EXPECT_EQ(Image().GetImageFile(), QString());
    EXPECT_EQ(Record().strImagePath, strStored);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(LocationViewTest, ADroppedPictureBecomesTheLocationsPicture)
{
    m_view.UpdateView(true);
    // The upper-case extension is still accepted, and the copy keeps the name exactly as dropped.
    const QString strGarden = Picture(QStringLiteral("Garden.PNG"), Qt::green);
    Image().OnDropFiles({strGarden});
    EXPECT_EQ(Record().strImagePath, GetDataFolder() + QStringLiteral("Garden.PNG"));
    EXPECT_TRUE(QFile::exists(Record().strImagePath));
    EXPECT_TRUE(m_doc.IsModified());

    // Another picture of the same name keeps the first copy and gets a numbered one.
    QTemporaryDir other;
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString strOtherGarden = other.filePath(QStringLiteral("Garden.PNG"));
    blue.save(strOtherGarden, "PNG");
    Image().OnDropFiles({strOtherGarden});
    EXPECT_EQ(Record().strImagePath, GetDataFolder() + QStringLiteral("Garden (2).PNG"));
    EXPECT_EQ(LoadImageFile(GetDataFolder() + QStringLiteral("Garden.PNG")).pixelColor(0, 0), QColor(Qt::green));

    // A refused type: the message, and the former picture stored again.
    m_doc.SetModifiedFlag(false);
    const QString strBefore = Record().strImagePath;
    // The record is changed behind the view's back. After the refused drop it holds strBefore
    // again, and the document is marked modified.
    Record().strImagePath = QStringLiteral("changed meanwhile");
    // The refusal raises a message box; the queued OK answers it, and MessageBoxes() records its
    // text.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // scan.tif is never written, so it is refused by its type alone.
    Image().OnDropFiles({m_dir.filePath(QStringLiteral("scan.tif"))});
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"Invalid image type dropped");
    EXPECT_EQ(Record().strImagePath, strBefore);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(LocationViewTest, AFailedCopyIsReportedAndKeepsThePicture)
{
    m_view.UpdateView(true);
    const QString strShown = Image().GetImageFile();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // A picture that cannot be read cannot be copied.
    Image().OnDropFiles({m_dir.filePath(QStringLiteral("missing.png"))});
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_TRUE(plat::script::MessageBoxes()[0].strText.startsWith(u"Unable to copy the picture"));
    EXPECT_EQ(Image().GetImageFile(), strShown);
    EXPECT_EQ(Record().strImagePath, strShown);
}

TEST_F(LocationViewTest, AViewWhoseLocationIsGoneChangesNothing)
{
    m_view.UpdateView(true);
    // m_dwID + 100 names no element, so the update keeps the earlier picture, and a drop leaves
    // the document unmodified.
    m_view.dwID = m_dwID + 100;
    m_view.UpdateView(true);
    EXPECT_EQ(Image().GetImageFile(), Record().strImagePath);
    Image().OnDropFiles({Picture(QStringLiteral("Hall.png"), Qt::gray)});
    EXPECT_FALSE(m_doc.IsModified());
}
