/*
 * Shows message boxes through QMessageBox or, when UI scripting is on, answers them from a queue
 * without showing anything. ShowMessageBox picks the caption, then calls either Shown, which
 * builds the box, maps the clicked button back to a result and handles the timeout, or Scripted,
 * which takes the next answer queued by PushMessageBoxAnswer. Both paths use StandardButtons and
 * EscapeResult, so a scripted box and a closed real box get the same result. Scripted boxes are
 * recorded in g_shown, which MessageBoxes returns until ResetMessageBoxes clears it and the answer
 * queue.
 */
#include "platform/MessageBox.h"

#include "platform/StringTable.h"
#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"
#include "res/StringIds.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace plat {

namespace {

// Answers queued by PushMessageBoxAnswer, consumed first in first out, one per scripted box.
QQueue<int> g_answers;
// Each box handled in scripted mode, with the answer it got; it only grows until
// ResetMessageBoxes.
QList<ShownMessageBox> g_shown;

QString ProgramName()
{
    // Falls back to a fixed name when the string table has no application title.
    return HasString(AFX_IDS_APP_TITLE) ? LoadString(AFX_IDS_APP_TITLE) : QStringLiteral("Corvane");
}

// The standard buttons of a type with their results, in display order.
std::vector<std::pair<QMessageBox::StandardButton, int>> StandardButtons(unsigned nType)
{
    // Only the low four button bits choose the set; any value outside MB_OKCANCEL to
    // MB_RETRYCANCEL gets the single OK button.
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// Every result a box with these parameters can return: custom buttons give IDCUSTOM1 upward (three
// buttons give IDCUSTOM1 to IDCUSTOM1 + 2), otherwise the standard set's results, plus IDTIMEOUT
// when a timeout is set. Used only to check scripted answers.
std::vector<int> PossibleResults(const MessageBoxParams& p)
{
    std::vector<int> results;
    if (!p.customButtons.isEmpty()) {
        for (int i = 0; i < p.customButtons.size(); ++i)
            results.push_back(IDCUSTOM1 + i);
    } else {
        for (const auto& b : StandardButtons(p.nType))
            results.push_back(b.second);
    }
    if (p.nTimeoutMs > 0)
        results.push_back(IDTIMEOUT);
    return results;
}

// What a user who just closes the box would get.
int EscapeResult(const MessageBoxParams& p)
{
    // A timed custom box reports IDTIMEOUT, as if it had run out; an untimed custom box gives
    // IDCANCEL although none of its buttons carries it.
    if (p.nTimeoutMs > 0 && !p.customButtons.isEmpty())
        return IDTIMEOUT;
    if (!p.customButtons.isEmpty())
        return IDCANCEL;
    // Standard sets give their cancelling choice; YESNO has no Cancel, so it gives No, and
    // ABORTRETRYIGNORE gives Abort.
    switch (p.nType & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

QString Describe(const MessageBoxParams& p, const QString& caption)
{
    // Used only in reports of unscripted or unfitting answers, so the report names the box
    // concerned.
    QString what = QStringLiteral("message box \"%1\" (caption \"%2\"").arg(p.strText, caption);
    if (!p.customButtons.isEmpty())
        what += QStringLiteral(", buttons \"%1\"").arg(p.customButtons.join(QStringLiteral("\", \"")));
    return what + u')';
}

int Scripted(const MessageBoxParams& p, const QString& caption)
{
    ShownMessageBox rec{p.strText, caption, p.nType, p.customButtons, p.nTimeoutMs, 0};
    // With no answer queued, the box is still recorded, gets the escape result, and the miss is
    // reported instead of a dialog being shown.
    if (g_answers.isEmpty()) {
        rec.nResult = EscapeResult(p);
        g_shown.append(rec);
        script::ReportUnscripted(QStringLiteral("Unscripted ") + Describe(p, caption));
        return rec.nResult;
    }
    // The answer is recorded and returned even when it fits none of the box's results; the
    // mismatch is only reported.
    rec.nResult = g_answers.dequeue();
    g_shown.append(rec);
    const auto possible = PossibleResults(p);
    if (std::find(possible.begin(), possible.end(), rec.nResult) == possible.end())
        script::ReportUnscripted(QStringLiteral("Scripted answer %1 fits no button of ").arg(rec.nResult)
                                 + Describe(p, caption));
    return rec.nResult;
}

int Shown(const MessageBoxParams& p, const QString& caption)
{
    // A null parent falls back to the active window, which may itself be null and leave the box
    // without a parent.
    QWidget* parent = p.pParent ? p.pParent : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    // Texts carry names from projects, devices and servers: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(p.strText);
    switch (p.nType & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }

    std::vector<std::pair<QAbstractButton*, int>> buttons;
    if (!p.customButtons.isEmpty()) {
        // Custom buttons all take AcceptRole; each one's result comes from its index, counted from
        // IDCUSTOM1.
        for (int i = 0; i < p.customButtons.size(); ++i)
            buttons.emplace_back(box.addButton(p.customButtons[i], QMessageBox::AcceptRole), IDCUSTOM1 + i);
    } else {
        for (const auto& b : StandardButtons(p.nType)) {
            QAbstractButton* button = box.addButton(b.first);
            buttons.emplace_back(button, b.second);
            // Escape maps to the Cancel button, or to OK in a plain OK box; other sets without
            // Cancel get no escape button here.
            if (b.second == IDCANCEL || (p.nType & MB_TYPEMASK) == MB_OK)
                box.setEscapeButton(button);
        }
    }
    // Default button index from bits 8 to 11: MB_DEFBUTTON2 (0x100) gives 1, the second button; an
    // index past the last button is ignored.
    const size_t def = (p.nType & MB_DEFMASK) >> 8;
    if (def < buttons.size())
        if (auto* push = qobject_cast<QPushButton*>(buttons[def].first))
            box.setDefaultButton(push);

    // The timer is local with the box as its context, so it cannot fire after exec returns; the
    // flag separates a timeout from a close, since done(0) leaves no clicked button.
    bool timedOut = false;
    QTimer timer;
    if (p.nTimeoutMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &box, [&] {
            timedOut = true;
            box.done(0);
        });
        timer.start(p.nTimeoutMs);
    }
    box.exec();
    if (timedOut)
        return IDTIMEOUT;
    // No matching button, as when the window is just closed, gives the same result an unscripted
    // box would.
    for (const auto& b : buttons)
        if (b.first == box.clickedButton())
            return b.second;
    return EscapeResult(p);
}

} // namespace

int ShowMessageBox(const MessageBoxParams& params)
{
    // Only an empty caption is replaced, and the caption chosen here is what scripted records
    // keep.
    const QString caption = params.strCaption.isEmpty() ? ProgramName() : params.strCaption;
    return script::IsEnabled() ? Scripted(params, caption) : Shown(params, caption);
}

int MessageBox(QWidget* pParent, const QString& strText, const QString& strCaption, unsigned nType)
{
    MessageBoxParams p;
    p.pParent = pParent;
    p.strText = strText;
    p.strCaption = strCaption;
    p.nType = nType;
    return ShowMessageBox(p);
}

int AfxMessageBox(const QString& strText, unsigned nType)
{
    return MessageBox(nullptr, strText, QString(), nType);
}

namespace script {

void PushMessageBoxAnswer(int nResult)
{
    g_answers.enqueue(nResult);
}

const QList<ShownMessageBox>& MessageBoxes()
{
    return g_shown;
}

namespace detail {
void ResetMessageBoxes()
{
    // Clears queued answers and records together, so answers left over from one script cannot
    // reach the next.
    g_answers.clear();
    g_shown.clear();
}
int PendingMessageBoxes()
{
    // Answers queued but not yet consumed by a box.
    return int(g_answers.size());
}
} // namespace detail

} // namespace script

} // namespace plat
