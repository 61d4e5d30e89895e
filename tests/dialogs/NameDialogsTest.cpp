// The dialogs that name things in the project: a new location with its
// picture, a custom web page with its icon, and renaming.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CAppElementDialogs.h"
#include "dialogs/CCustomUrlDlg.h"
#include "dialogs/CCustomUrlImage.h"
#include "dialogs/CNewLocationDlg.h"
#include "dialogs/CRenameDlg.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/PictureFiles.h"
#include "model/SLocationData.h"
#include "model/Utilities.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "uicore/CLocationImage.h"

using plat::script::MessageBoxes;

namespace {

// SetUp stops the test if the temporary folder for source pictures cannot be made. TearDown
// deletes every file in the data folder, because the dialogs copy chosen pictures there and the
// copies would otherwise carry over into the next test.
class NameDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        for (const QString& strName : QDir(GetDataFolder()).entryList(QDir::Files))
            QFile::remove(GetDataFolder() + strName);
    }

    // Writes a solid 16×16 picture by default, choosing the format from the upper-cased extension,
    // so "Photo.PNG" is written as PNG. A ".tif" name is given PNG data, which lets a test offer a
    // file whose type the dialog refuses by its name.
    QString Picture(const QString& strName, QSize size = QSize(16, 16))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString strPath = m_dir.filePath(strName);
        const QString strExt = QFileInfo(strName).suffix().toUpper();
        image.save(strPath, strExt == u"TIF" ? "PNG" : strExt.toLatin1().constData());
        return strPath;
    }
    // Returns an empty string when no message box was shown yet, rather than reading past an empty
    // list.
    QString LastMessage() const { return MessageBoxes().isEmpty() ? QString() : MessageBoxes().last().strText; }

    QTemporaryDir m_dir;
};

// Sends only a left-button release at (3,3), with no press before it; the preview test expects
// that release alone to start the picture choice.
void ClickWidget(QWidget* pWidget)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

} // namespace

TEST_F(NameDialogsTest, NewLocationNeedsANameAndCopiesItsPicture)
{
    CNewLocationDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"New Location");

    // Blank: refused, the dialog stays open.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(LastMessage(), u"Location name cannot be blank.");
    EXPECT_TRUE(dlg.isVisible());

    // The picture choice: cancelled, a type of its own, then a picture with
    // an upper-case extension, copied under its name.
    const QString strPhoto = Picture(QStringLiteral("Photo.PNG"));
    // Three file-dialog answers are used in order: the first click cancels, the second gets the
    // .tif file (its refusal box takes the queued IDOK), and the preview click gets the real
    // picture.
    plat::script::PushFileDialogAnswer(QString());
    plat::script::PushFileDialogAnswer(Picture(QStringLiteral("Photo.tif")));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushFileDialogAnswer(strPhoto);
    test::Click(&dlg, CNewLocationDlg::IDC_CHOOSE_PICTURE);
    test::Click(&dlg, CNewLocationDlg::IDC_CHOOSE_PICTURE);
    EXPECT_EQ(LastMessage(), u"Invalid image type selected");
    // Neither the cancel nor the refused type changes the stored path.
    EXPECT_TRUE(dlg.m_strImagePath.isEmpty());
    ClickWidget(dlg.GetPreview()); // a click on the preview chooses too
    // The copy keeps the file's name, upper-case extension included, inside the data folder.
    const QString strCopy = GetDataFolder() + QStringLiteral("Photo.PNG");
    EXPECT_EQ(dlg.m_strImagePath, strCopy);
    EXPECT_TRUE(QFile::exists(strCopy));
    EXPECT_EQ(dlg.GetPreview()->GetImageFile(), strCopy);
    // One recorded file dialog per choice made, three in all; the first shows the caption and
    // filter every choice uses.
    ASSERT_EQ(plat::script::FileDialogs().size(), 3);
    EXPECT_EQ(plat::script::FileDialogs()[0].strCaption, u"Open Image");
    EXPECT_EQ(plat::script::FileDialogs()[0].strFilter,
              u"Image Files (*.bmp; *.jpg; *.gif; *.png)|*.bmp;*.jpg;*.gif;*.png|All Files (*.*)|*.*||");

    // A picture dropped on the preview takes its place.
    dlg.GetPreview()->OnDropFiles({Picture(QStringLiteral("Door.jpg"))});
    EXPECT_EQ(dlg.m_strImagePath, GetDataFolder() + QStringLiteral("Door.jpg"));

    test::Type(&dlg, CNewLocationDlg::IDC_NAME, QStringLiteral("Warehouse"));
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.m_strName, u"Warehouse");
}

TEST_F(NameDialogsTest, FactoryRefusesALocationNameInUseInAnyCase)
{
    CJovDoc doc;
    // Wires in the application's dialogs so SetupNewLocation shows CNewLocationDlg, which the
    // queued modal action fills in. It returns the new element's ID, or 0 when nothing is created.
    // The wiring is undone at the end of the test.
    CElementFactory::SetDialogs(&CAppElementDialogs::Instance());
    auto run = [&](const QString& strName) {
        plat::script::PushModalAction([strName](QDialog& d) {
            test::Type(&d, CNewLocationDlg::IDC_NAME, strName);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
        return CElementFactory::SetupNewLocation();
    };
    const uint32_t dwID = run(QStringLiteral("Head Office"));
    // Stops here if nothing was created, since the checks below would read element 0.
    ASSERT_NE(dwID, 0u);
    EXPECT_EQ(doc.GetElementName(dwID), u"Head Office");
    // No picture was chosen, so the location stores an empty image path.
    EXPECT_EQ(doc.GetLocationData(dwID)->strImagePath, QString());

    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The name differs only in letter case and is still refused as in use, and the location count
    // below stays at one.
    EXPECT_EQ(run(QStringLiteral("head office")), 0u);
    EXPECT_EQ(LastMessage(), u"Location name is already used.");
    std::vector<uint32_t> locations;
    EXPECT_EQ(doc.GetElementsByType(ET_LOCATION, locations), 1);

    // Cancelling the dialog creates nothing and returns 0.
    plat::script::PushModalResult(plat::IDCANCEL);
    EXPECT_EQ(CElementFactory::SetupNewLocation(), 0u);
    CElementFactory::SetDialogs(nullptr);
}

TEST_F(NameDialogsTest, CustomUrlIconChoiceWhenOpened)
{
    // The path returned by ImportPictureFile serves as a stored icon that is already imported.
    const QString strImported = ImportPictureFile(Picture(QStringLiteral("Gate.png")));
    // nChecked is the only radio expected to be checked, or 0 when none is. An icon name in any
    // letter case selects its radio, and a stored file that no longer exists selects nothing.
    struct Case { QString strIcon; int nChecked; };
    const Case cases[] = {
        {QString(), CCustomUrlDlg::IDC_ICON_FIRST},
        {QStringLiteral("lightBULB"), 3024},
        {QStringLiteral("Sprinkler"), 3027},
        {strImported, CCustomUrlDlg::IDC_ICON_IMPORTED},
        {m_dir.filePath(QStringLiteral("vanished.png")), 0},
    };
    for (const Case& c : cases) {
        CCustomUrlDlg dlg;
        dlg.m_strName = QStringLiteral("Gate");
        dlg.m_strIcon = c.strIcon;
        dlg.show();
        int nChecked = 0;
        for (int nID = CCustomUrlDlg::IDC_ICON_FIRST; nID <= CCustomUrlDlg::IDC_ICON_IMPORTED; ++nID)
            if (dlg.IsDlgButtonChecked(nID))
                nChecked = nChecked ? -1 : nID;
        EXPECT_EQ(nChecked, c.nChecked) << c.strIcon.toStdString();
        EXPECT_EQ(dlg.GetPreview(9)->HasImportedPicture(), c.nChecked == CCustomUrlDlg::IDC_ICON_IMPORTED);
    }
}

TEST_F(NameDialogsTest, CustomUrlOkChecksInOrderAndTakesTheChosenIcon)
{
    CCustomUrlDlg dlg;
    dlg.m_strIcon = QStringLiteral("Phone");
    dlg.show();
    // Focus on the name while there is no address.
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(CCustomUrlDlg::IDC_NAME));

    // nNameOrUrl is the field to type into first, and 0 types nothing. Each step expects the
    // message shown, the field that gets focus back, and the dialog still open.
    struct Step { int nNameOrUrl; QString strText; QString strMessage; int nFocus; };
    const Step steps[] = {
        {0, QString(), QStringLiteral("Name cannot be empty."), CCustomUrlDlg::IDC_NAME},
        {CCustomUrlDlg::IDC_NAME, QStringLiteral("Gate"), QStringLiteral("URL cannot be empty."), CCustomUrlDlg::IDC_URL},
    };
    for (const Step& s : steps) {
        if (s.nNameOrUrl)
            test::Type(&dlg, s.nNameOrUrl, s.strText);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        test::Click(&dlg, plat::IDOK);
        EXPECT_EQ(LastMessage(), s.strMessage);
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(s.nFocus));
        EXPECT_TRUE(dlg.isVisible());
    }
    test::Type(&dlg, CCustomUrlDlg::IDC_URL, QStringLiteral("http://camera.example/"));

    // The imported choice with only the placeholder showing.
    test::Click(&dlg, CCustomUrlDlg::IDC_PREVIEW_IMPORTED); // a click on a preview checks its radio
    EXPECT_EQ(dlg.IsDlgButtonChecked(CCustomUrlDlg::IDC_ICON_IMPORTED), plat::BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CCustomUrlDlg::IDC_ICON_FIRST + 3), plat::BST_UNCHECKED); // "Phone" no longer
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    test::Click(&dlg, plat::IDOK);
    // The imported choice is refused while only the placeholder shows.
    EXPECT_EQ(LastMessage(), u"Please import a 16x16 image file for this selection.");
    EXPECT_TRUE(dlg.isVisible());

    // The second preview's radio gives the icon name "CCTV", and the result is not marked as
    // imported.
    test::Click(&dlg, CCustomUrlDlg::IDC_PREVIEW_FIRST + 1);
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.m_strName, u"Gate");
    EXPECT_EQ(dlg.m_strUrl, u"http://camera.example/");
    EXPECT_EQ(dlg.m_strIcon, u"CCTV");
    EXPECT_FALSE(dlg.m_bImported);
}

TEST_F(NameDialogsTest, CustomUrlImportsAnIcon)
{
    CCustomUrlDlg dlg;
    dlg.m_strName = QStringLiteral("Gate");
    dlg.m_strUrl = QStringLiteral("http://gate.example/");
    // A stored icon that vanished: no choice made, OK keeps the old icon.
    dlg.m_strIcon = m_dir.filePath(QStringLiteral("gone.png"));
    dlg.show();
    // With a name already filled in, focus starts on the address field.
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(CCustomUrlDlg::IDC_URL));
    // No radio matches the missing file, so OK leaves the stored icon unchanged.
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.m_strIcon, m_dir.filePath(QStringLiteral("gone.png")));
    EXPECT_FALSE(dlg.m_bImported);

    CCustomUrlDlg again;
    again.m_strName = QStringLiteral("Gate");
    again.m_strUrl = QStringLiteral("http://gate.example/");
    again.show();
    // A file that is no picture although it is named like one.
    const QString strBroken = m_dir.filePath(QStringLiteral("Broken.png"));
    // A .png name with text inside must be refused on its content, and the imported radio stays
    // unchecked.
    QFile broken(strBroken);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    plat::script::PushFileDialogAnswer(strBroken);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    test::Click(&again, CCustomUrlDlg::IDC_IMPORT);
    EXPECT_EQ(LastMessage(), u"Image file invalid or corrupted.");
    EXPECT_EQ(again.IsDlgButtonChecked(CCustomUrlDlg::IDC_ICON_IMPORTED), plat::BST_UNCHECKED);

    // A readable picture is copied into the data folder under its own name, shown in the imported
    // preview, and its radio is checked. Its picture ID is 0, and OK returns the copy's path with
    // m_bImported set.
    plat::script::PushFileDialogAnswer(Picture(QStringLiteral("Gate.BMP")));
    test::Click(&again, CCustomUrlDlg::IDC_IMPORT);
    const QString strCopy = GetDataFolder() + QStringLiteral("Gate.BMP");
    EXPECT_TRUE(again.GetPreview(9)->HasImportedPicture());
    EXPECT_EQ(again.GetPreview(9)->GetPictureID(), 0);
    EXPECT_EQ(again.IsDlgButtonChecked(CCustomUrlDlg::IDC_ICON_IMPORTED), plat::BST_CHECKED);
    test::Click(&again, plat::IDOK);
    EXPECT_EQ(again.result(), plat::IDOK);
    EXPECT_EQ(again.m_strIcon, strCopy);
    EXPECT_TRUE(again.m_bImported);
}

TEST_F(NameDialogsTest, RenamePromptFilledAsItOpensIsShownWhole)
{
    // The prompt is written when the dialog opens, after its first size was
    // taken; wrapped over more lines, it must still fit.
    CRenameDlg dlg;
    dlg.m_strName = QStringLiteral("Lobby");
    dlg.m_strKind = QStringLiteral("thermostat");
    dlg.show();
    // Lets the pending layout run after show, so the prompt has its final size before it is
    // measured.
    QCoreApplication::processEvents();
    QWidget* pPrompt = dlg.GetDlgItem(CRenameDlg::IDC_PROMPT);
    // The prompt must be at least as tall as its wrapped text needs at its current width.
    EXPECT_GE(pPrompt->height(), pPrompt->heightForWidth(pPrompt->width()));
}

TEST_F(NameDialogsTest, RenameKeepsItsLimitAndRefusesABlankName)
{
    CRenameDlg dlg;
    dlg.m_strName = QStringLiteral("Lobby");
    dlg.m_strKind = QStringLiteral("thermostat");
    // With a limit of 15, "Lobby, North Wing 2" (19 characters) is cut to its first 15, "Lobby,
    // North Wi".
    dlg.m_nMaxLength = 15;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"Rename");
    EXPECT_EQ(dlg.GetDlgItemText(CRenameDlg::IDC_PROMPT),
              u"You are about to rename \"Lobby\".\n\nWhat would you like the new name of this thermostat to be?");
    auto* pEdit = static_cast<QLineEdit*>(dlg.GetDlgItem(CRenameDlg::IDC_NAME));
    EXPECT_EQ(pEdit->selectedText(), u"Lobby");
    EXPECT_EQ(dlg.focusWidget(), pEdit);

    test::Type(&dlg, CRenameDlg::IDC_NAME, QStringLiteral("Lobby, North Wing 2"));
    EXPECT_EQ(pEdit->text(), u"Lobby, North Wi");

    test::Type(&dlg, CRenameDlg::IDC_NAME, QString());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    test::Click(&dlg, plat::IDOK);
    ASSERT_EQ(MessageBoxes().size(), 1);
    EXPECT_EQ(MessageBoxes()[0].strText, u"Name cannot be blank");
    EXPECT_EQ(MessageBoxes()[0].strCaption, u"Bad Name");
    // Only the icon bits of the type are compared, so the button flags in the same value do not
    // matter.
    EXPECT_EQ(MessageBoxes()[0].nType & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
    EXPECT_TRUE(dlg.isVisible());

    test::Type(&dlg, CRenameDlg::IDC_NAME, QStringLiteral("Hall"));
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.m_strNewName, u"Hall");

    // Without a limit any length goes.
    CRenameDlg free;
    free.m_strName = QStringLiteral("Schedule");
    free.show();
    test::Type(&free, CRenameDlg::IDC_NAME, QString(40, u'x'));
    EXPECT_EQ(free.GetDlgItemText(CRenameDlg::IDC_NAME).size(), 40);
}
