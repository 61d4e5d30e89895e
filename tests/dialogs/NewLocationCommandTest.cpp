// Project > New Location and its shortcut button, through the whole program:
// the dialog, the new location in the tree, and its picture in the view.
#include "res/CommandIds.h"
#include "shell/ShellTestSupport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CNewLocationDlg.h"
#include "model/Utilities.h"
#include "platform/FileDialog.h"
#include "platform/ModalDialog.h"
#include "shell/CJovDialogBar.h"
#include "uicore/CLocationImage.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "views/CRightViewLocation.h"

namespace {

class NewLocationCommandTest : public stest::ShellTest
{
protected:
    // The next new-location dialog gets a name and, when given, a picture.
    void ScriptDialog(const QString& strName, const QString& strPicture = QString())
    {
        if (!strPicture.isEmpty())
            plat::script::PushFileDialogAnswer(strPicture);
        plat::script::PushModalAction([strName, strPicture](QDialog& d) {
            if (!strPicture.isEmpty())
                test::Click(&d, CNewLocationDlg::IDC_CHOOSE_PICTURE);
            test::Type(&d, CNewLocationDlg::IDC_NAME, strName);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }
};

} // namespace

TEST_F(NewLocationCommandTest, MenuEntryAndShortcutButtonAddALocationThatShowsItsPicture)
{
    ASSERT_NE(Start(), nullptr);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString strPicture = m_dir.filePath(QStringLiteral("Plant Room.jpg"));
    ASSERT_TRUE(picture.save(strPicture, "JPG"));

    // The menu entry is there and enabled.
    plat::CCmdUI ui(ID_PROJECT_NEW_LOCATION);
    Frame()->UpdateCmdUI(ui);
    EXPECT_TRUE(ui.m_bEnabled);
    QAction* pEntry = Frame()->menuBar()->findChild<QAction*>(QString::number(ID_PROJECT_NEW_LOCATION));
    ASSERT_NE(pEntry, nullptr);

    ScriptDialog(QStringLiteral("Plant"), strPicture);
    pEntry->trigger();
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"New Location");
    const uint32_t dwPlant = Frame()->GetLeftView()->GetSelectedID();
    ASSERT_NE(dwPlant, 0u);
    EXPECT_EQ(Doc()->GetElementName(dwPlant), u"Plant");
    EXPECT_EQ(Doc()->GetLocationData(dwPlant)->strImagePath, GetDataFolder() + QStringLiteral("Plant Room.jpg"));

    // The new location is shown with its picture.
    auto* pView = dynamic_cast<CRightViewLocation*>(Frame()->GetActiveRightView());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->dwID, dwPlant);
    EXPECT_TRUE(pView->GetImage()->HasImage());
    EXPECT_FALSE(pView->GetImage()->IsHidden());

    // The shortcut button runs the same command; a cancelled dialog adds nothing.
    plat::script::PushModalResult(plat::IDCANCEL);
    Frame()->GetShortcutBar()->GetButton(ID_PROJECT_NEW_LOCATION)->click();
    ScriptDialog(QStringLiteral("Boiler House"));
    Frame()->GetShortcutBar()->GetButton(ID_PROJECT_NEW_LOCATION)->click();
    EXPECT_EQ(plat::script::ModalDialogs().size(), 3);
    std::vector<uint32_t> locations;
    EXPECT_EQ(Doc()->GetElementsByType(ET_LOCATION, locations), 2);
    const uint32_t dwBoiler = Frame()->GetLeftView()->GetSelectedID();
    EXPECT_EQ(Doc()->GetElementName(dwBoiler), u"Boiler House");
    // Without a picture: the default one.
    EXPECT_EQ(pView->dwID, dwBoiler);
    EXPECT_FALSE(pView->GetImage()->HasImage());
    QFile::remove(GetDataFolder() + QStringLiteral("Plant Room.jpg"));
}
