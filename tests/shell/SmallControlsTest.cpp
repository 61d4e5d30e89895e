// The small controls: filtering edits, the leading-zero spin, the picture
// controls and the location picture that takes dropped files.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <tuple>

#include "model/Utilities.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "uicore/CFloatEdit.h"
#include "shell/CHexEdit.h"
#include "shell/CIntEdit.h"
#include "uicore/CLocationImage.h"
#include "shell/CSpinButtonLeadingZeroCtrl.h"
#include "uicore/CStatArt.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "res/Bitmaps.h"

namespace {

// Sends one key press, with no release, straight to the widget through sendEvent, so the widget
// has handled it before the call returns; a key code of 0 with a text acts as a plain typed
// character.
void Key(QWidget* pWidget, int nKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, nKey, mods, text);
    QApplication::sendEvent(pWidget, &press);
}

// Types each character; backspaces as "\b".
void Type(QWidget* pWidget, const QString& text)
{
    // Each character is its own press: a backspace goes as Key_Backspace with the text "\b", so
    // filters that look at either the key code or the text see it; every other character goes with
    // key code 0.
    for (QChar c : text) {
        if (c == u'\b')
            Key(pWidget, Qt::Key_Backspace, QStringLiteral("\b"));
        else
            Key(pWidget, 0, QString(c));
    }
}

QImage Paint(const std::function<void(QPainter&, const QRect&)>& draw, QSize size)
{
    // The image starts fully transparent, so a test can tell painted pixels by their alpha; the
    // painter is ended before the image is returned so all drawing is in it.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, image.rect());
    painter.end();
    return image;
}

// A dialog that is a message target, as the location views are.
class TargetDialog : public QDialog, public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        // Counts the change notices the location picture sends, then hands every message on so the
        // base still handles it.
        if (msg == WMU_LOCATION_IMAGE_CHANGED)
            ++nChanged;
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    int nChanged = 0;
};

} // namespace

TEST(SmallControls, FloatEditTakesOnePointAfterADigit)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {".", ""},          // a point into an empty field does nothing
        {"1.5", "1.5"},
        {"1.5.2", "1.52"},  // a second point is refused
        {"12a-3", "123"},
        {"\b", ""},         // backspace at the start is refused
        {"45\b", "4"},
    };
    for (const auto& c : cases) {
        // A fresh edit for each case, so text left by one case cannot change what the next
        // accepts.
        CFloatEdit edit;
        Type(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // setText skips the typing filter, so texts keys would refuse, such as leading spaces or a
    // trailing x, still reach the parser.
    CFloatEdit edit;

    struct Parse { const char* text; bool ok; float value; };
    const Parse parses[] = {
        {"1.5", true, 1.5f}, {"  -2.25x", true, -2.25f}, {".5", true, 0.5f}, {"3e2", true, 300.0f},
        {"", false, 9.0f},   {"abc", false, 9.0f},       {"-", false, 9.0f},
    };
    for (const auto& p : parses) {
        edit.setText(QString::fromLatin1(p.text));
        // Preset to 9, so the failing cases show that GetValue leaves its output untouched while
        // GetValueOrZero gives 0.
        float f = 9.0f;
        EXPECT_EQ(edit.GetValue(f), p.ok) << p.text;
        EXPECT_FLOAT_EQ(f, p.value) << p.text;
        EXPECT_FLOAT_EQ(edit.GetValueOrZero(), p.ok ? p.value : 0.0f) << p.text;
    }
    // Written with four decimals: 3.14159 becomes "3.1416".
    edit.SetValue(3.14159);
    EXPECT_EQ(edit.text(), u"3.1416");
}

// Only typed characters are filtered: editing and navigation keys, and the
// keys a dialog answers, do what they do in any edit, with the text their
// key events carry.
TEST(SmallControls, FilteringEditsLetEveryOtherKeyWork)
{
    struct Case
    {
        const char* name;
        int nKey;
        const char16_t* text;
        Qt::KeyboardModifiers mods;
        int nCursor; // caret before the key, nothing selected; -1: all selected
        const char* shown;
    } cases[] = {
        {"Delete", Qt::Key_Delete, u"\x7f", Qt::NoModifier, 0, "23"},
        {"Backspace", Qt::Key_Backspace, u"\b", Qt::NoModifier, 3, "12"},
        {"Backspace over a selection from the start", Qt::Key_Backspace, u"\b", Qt::NoModifier, -1, ""},
        {"Home", Qt::Key_Home, u"", Qt::NoModifier, 3, "123"},
        {"Left", Qt::Key_Left, u"", Qt::NoModifier, 3, "123"},
        {"Ctrl+A selects", Qt::Key_A, u"\x01", Qt::ControlModifier, 3, "123"},
    };
    auto check = [&](QLineEdit& edit, const Case& c) {
        SCOPED_TRACE(c.name);
        // Every case starts from "123": Delete at caret 0 leaves "23", Backspace at caret 3 leaves
        // "12".
        edit.setText(u"123"_qs);
        if (c.nCursor < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(c.nCursor);
        Key(&edit, c.nKey, QString::fromUtf16(c.text), c.mods);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        // Navigation moves only the caret: Home from 3 to 0, Left from 3 to 2.
        if (c.nKey == Qt::Key_Home || c.nKey == Qt::Key_Left) {
            EXPECT_EQ(edit.cursorPosition(), c.nKey == Qt::Key_Home ? 0 : 2);
        }
        // Ctrl+A carries the text "\x01", which must select everything rather than be typed.
        if (c.nKey == Qt::Key_A) {
            EXPECT_EQ(edit.selectedText(), u"123");
        }
    };
    CFloatEdit f;
    CIntEdit i;
    CHexEdit h;
    // The same table runs against all three filtering edits.
    for (QLineEdit* pEdit : std::initializer_list<QLineEdit*>{&f, &i, &h})
        for (const Case& c : cases)
            check(*pEdit, c);

    // Return accepts the dialog the edit is in and Escape cancels it.
    for (const auto& [nKey, text, nResult] :
         {std::tuple{int(Qt::Key_Return), u"\r"_qs, int(QDialog::Accepted)},
          std::tuple{int(Qt::Key_Enter), u"\r"_qs, int(QDialog::Accepted)},
          std::tuple{int(Qt::Key_Escape), u"\x1b"_qs, int(QDialog::Rejected)}}) {
        QDialog dialog;
        auto* pEdit = new CFloatEdit(&dialog);
        auto* pOk = new QPushButton(u"OK"_qs, &dialog);
        // The OK button is the dialog's default, so Return and Enter can accept through it.
        pOk->setDefault(true);
        QObject::connect(pOk, &QPushButton::clicked, &dialog, &QDialog::accept);
        // Starting from -1, a key that did nothing shows as neither Accepted (1) nor Rejected (0).
        dialog.setResult(-1);
        dialog.show();
        pEdit->setFocus();
        Key(pEdit, nKey, text);
        EXPECT_EQ(dialog.result(), nResult) << "key " << nKey;
    }
}

TEST(SmallControls, IntEditTakesAMinusOnlyAtTheStartOnce)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"-12", "-12"}, {"--1", "-1"}, {"1-2", "12"}, {"12.5x", "125"}, {"-\b", ""},
    };
    for (const auto& c : cases) {
        CIntEdit edit;
        Type(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // At the start with nothing selected only.
    CIntEdit edit;
    edit.setText(u"5"_qs);
    // With the caret at 0 and nothing selected the minus goes in front: "5" becomes "-5"; with all
    // of "5" selected it is refused and "5" stays.
    edit.setCursorPosition(0);
    Type(&edit, u"-"_qs);
    EXPECT_EQ(edit.text(), u"-5");
    edit.setText(u"5"_qs);
    edit.selectAll();
    Type(&edit, u"-"_qs);
    EXPECT_EQ(edit.text(), u"5");
}

TEST(SmallControls, HexEditTakesEightDigits)
{
    CHexEdit edit;
    // g and Z are refused; the hex digits kept are 0aF91b2c, the first eight, with their case as
    // typed, and 3d4e after them is refused.
    Type(&edit, u"0aF9gZ1b2c3d4e"_qs);
    EXPECT_EQ(edit.text(), u"0aF91b2c"); // g and Z refused, the ninth digit too
    edit.selectAll();
    // Even with eight digits present, typing over a selection replaces it.
    Type(&edit, u"e"_qs); // a selection is replaced
    EXPECT_EQ(edit.text(), u"e");

    struct Parse { const char* text; bool ok; unsigned value; };
    const Parse parses[] = {
        {"1f", true, 31}, {"0x1F", true, 31}, {" ffffffff", true, 0xFFFFFFFFu}, {"zz", false, 7}, {"", false, 7},
    };
    for (const auto& p : parses) {
        edit.setText(QString::fromLatin1(p.text));
        unsigned n = 7;
        EXPECT_EQ(edit.GetValue(n), p.ok) << p.text;
        EXPECT_EQ(n, p.value) << p.text;
        EXPECT_EQ(edit.GetValueOrZero(), p.ok ? p.value : 0u) << p.text;
    }
    // Written as eight lower-case digits with leading zeros: 0xBEEF becomes "0000beef".
    edit.SetValue(0xBEEF);
    EXPECT_EQ(edit.text(), u"0000beef");
}

TEST(SmallControls, SpinWritesTwoDigitsWithinItsRange)
{
    QLineEdit buddy;
    CSpinButtonLeadingZeroCtrl spin;
    spin.SetBuddy(&buddy);
    spin.SetRange(0, 59);
    struct Case { const char* before; int delta; const char* after; };
    // Results are clamped to 0..59 and written with two digits: "59"+1 stays "59", "75"+1 gives
    // "59", "-3"+1 gives "00", "7"+1 gives "08", and an empty field counts as 0, so +1 gives "01".
    const Case cases[] = {
        {"59", 1, "59"}, {"0", 1, "01"}, {"0", -1, "00"}, {"7", 1, "08"}, {"30", -1, "29"}, {"75", 1, "59"},
        {"-3", 1, "00"}, {"", 1, "01"},
    };
    for (const auto& c : cases) {
        buddy.setText(QString::fromLatin1(c.before));
        spin.OnDeltaPos(c.delta);
        EXPECT_EQ(buddy.text(), QString::fromLatin1(c.after)) << c.before << " " << c.delta;
        // The spin's own position follows the text it wrote.
        EXPECT_EQ(spin.GetPos(), buddy.text().toInt());
    }
}

TEST(SmallControls, StatArtDrawsTheBuddysTextWithoutDegrees)
{
    QDialog dlg;
    auto* pBuddy = new QLabel(QStringLiteral("72\u00B0"), &dlg);
    // The overlay reads the label with dialog control id 1234, the id CStatArt is built with;
    // "72°" is shown as "72".
    plat::SetDlgCtrlID(pBuddy, 1234);
    CStatArt art(1234, &dlg);
    art.SetBitmap(IDB_STAT_ART);
    EXPECT_EQ(art.GetOverlayText(), u"72");
    // The overlay box is fixed by the item rectangle alone: a 150 x 200 item at the origin gives
    // (60,60)-(93,89).
    EXPECT_EQ(CStatArt::GetOverlayRect(QRect(0, 0, 150, 200)), QRect(QPoint(60, 60), QPoint(93, 89)));
    EXPECT_EQ(CStatArt::GetOverlayRect(QRect(10, 20, 99, 33)), QRect(QPoint(49, 29), QPoint(71, 33)));
    EXPECT_EQ(art.GetOverlayFont().family(), u"Arial");
    EXPECT_EQ(art.GetOverlayFont().pixelSize(), 32);
    EXPECT_EQ(art.GetOverlayFont().weight(), QFont::Bold);

    // The text is drawn inside its box only.
    const QImage plain = Paint([&](QPainter& p, const QRect& rc) {
        // A plain static with the same bitmap, so comparing it with the overlay version leaves
        // only the text's pixels differing.
        CTransparentStatic base;
        base.SetBitmap(IDB_STAT_ART);
        base.DrawItem(p, rc);
    }, QSize(150, 200));
    const QImage withText = Paint([&](QPainter& p, const QRect& rc) { art.DrawItem(p, rc); }, QSize(150, 200));
    const QRect box = CStatArt::GetOverlayRect(QRect(0, 0, 150, 200));
    int nInside = 0, nOutside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            if (plain.pixel(x, y) != withText.pixel(x, y))
                ++(box.contains(x, y) ? nInside : nOutside);
    // More than 20 changed pixels show text was drawn; none outside the box shows it is clipped.
    EXPECT_GT(nInside, 20);
    EXPECT_EQ(nOutside, 0);
}

TEST(SmallControls, TransparentStaticPaintsItsBitmap)
{
    CTransparentStatic none;
    // Defaults: draw flags 0x50 and colour key 0xFF00FF; with no bitmap nothing is drawn and the
    // centre stays transparent.
    EXPECT_EQ(none.GetDrawFlags(), 0x50u);
    EXPECT_EQ(none.GetColorKey(), 0xFF00FFu);
    const QImage empty = Paint([&](QPainter& p, const QRect& rc) { none.DrawItem(p, rc); }, QSize(60, 60));
    EXPECT_EQ(empty.pixel(30, 30), qRgba(0, 0, 0, 0));

    // Centred 48 x 48 in a 100 x 100 item: the corners stay clear.
    CTransparentStatic picture;
    picture.SetBitmap(IDB_LOCATION);
    QImage image = Paint([&](QPainter& p, const QRect& rc) { picture.DrawItem(p, rc); }, QSize(100, 100));
    // The 48 x 48 picture centred in 100 x 100 covers 26..73, so (2,2) stays clear and (50,60) is
    // painted.
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_NE(qAlpha(image.pixel(50, 60)), 0);
    // The colour key is not painted, unless told so.
    CTransparentStatic keyed;
    keyed.SetBitmap(IDB_LOCATION);
    keyed.SetColorKey(plat::RGB(0x1f, 0x7a, 0xc8)); // the door's colour
    image = Paint([&](QPainter& p, const QRect& rc) { keyed.DrawItem(p, rc); }, QSize(100, 100));
    EXPECT_EQ(qAlpha(image.pixel(50, 60)), 0);
    // With the flags left at DRAW_CENTRE only, the keyed colour is drawn again.
    keyed.SetDrawFlags(CTransparentStatic::DRAW_CENTRE);
    image = Paint([&](QPainter& p, const QRect& rc) { keyed.DrawItem(p, rc); }, QSize(100, 100));
    EXPECT_EQ(image.pixel(50, 60), qRgb(0x1f, 0x7a, 0xc8));
    // Filled background: the corners take the button face.
    picture.SetFillBackground(true);
    image = Paint([&](QPainter& p, const QRect& rc) { picture.DrawItem(p, rc); }, QSize(100, 100));
    EXPECT_EQ(QColor(image.pixel(2, 2)), picture.palette().color(QPalette::Button));
}

TEST(SmallControls, LocationImageTakesDroppedPictures)
{
    QTemporaryDir dir;
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString strPng = dir.filePath(u"Front Door.PNG"_qs);
    ASSERT_TRUE(red.save(strPng, "PNG"));
    const QString strTif = dir.filePath(u"scan.tif"_qs);
    // An empty file: opening for writing creates it with zero bytes.
    QFile(strTif).open(QIODevice::WriteOnly);

    TargetDialog dlg;
    auto* pImage = new CLocationImage(&dlg);
    pImage->resize(100, 80);

    // Nothing loaded: the default picture, centred.
    QRect rcTarget;
    Paint([&](QPainter& p, const QRect& rc) { pImage->DrawItem(p, rc, &rcTarget); }, QSize(100, 80));
    // The default picture, 48 x 48, centred in 100 x 80: left (100-48)/2 = 26, top (80-48)/2 = 16.
    EXPECT_EQ(rcTarget, QRect(26, 16, 48, 48));

    // Upper-case extension accepted, copied under its own name.
    pImage->OnDropFiles({strPng, strTif});
    const QString strCopy = GetDataFolder() + u"Front Door.PNG"_qs;
    EXPECT_TRUE(QFile::exists(strCopy));
    EXPECT_EQ(pImage->GetImageFile(), strCopy);
    EXPECT_TRUE(pImage->HasImage());
    EXPECT_EQ(dlg.nChanged, 1);
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    Paint([&](QPainter& p, const QRect& rc) { pImage->DrawItem(p, rc, &rcTarget); }, QSize(100, 80));
    // The 64 x 64 copy centred: left (100-64)/2 = 18, top (80-64)/2 = 8.
    EXPECT_EQ(rcTarget, QRect(18, 8, 64, 64));
    // Wider and taller than the item: stretched to it.
    Paint([&](QPainter& p, const QRect& rc) { pImage->DrawItem(p, rc, &rcTarget); }, QSize(40, 30));
    // The 64 x 64 picture does not fit 40 x 30, so it fills the whole item.
    EXPECT_EQ(rcTarget, QRect(0, 0, 40, 30));

    // Dropping the copy itself again keeps it.
    pImage->OnDropFiles({strCopy});
    EXPECT_TRUE(pImage->HasImage());
    EXPECT_EQ(dlg.nChanged, 2);

    // Another type: the message, and the parent is told all the same.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    pImage->OnDropFiles({strTif});
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"Invalid image type dropped");
    EXPECT_EQ(pImage->GetImageFile(), strCopy);
    EXPECT_EQ(dlg.nChanged, 3);

    // Hidden: only the background. An unreadable file: the default picture.
    pImage->SetHide(true);
    Paint([&](QPainter& p, const QRect& rc) { pImage->DrawItem(p, rc, &rcTarget); }, QSize(100, 80));
    EXPECT_TRUE(rcTarget.isNull());
    // Setting a file clears the hidden state; the empty TIFF cannot be read, so the 48 x 48
    // default is drawn.
    pImage->SetImageFile(strTif);
    EXPECT_FALSE(pImage->IsHidden());
    EXPECT_FALSE(pImage->HasImage());
    Paint([&](QPainter& p, const QRect& rc) { pImage->DrawItem(p, rc, &rcTarget); }, QSize(100, 80));
    EXPECT_EQ(rcTarget.size(), QSize(48, 48));
    // The copy sits in the data folder, not the temporary directory, so it is removed here.
    QFile::remove(strCopy);
}
