#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/DialogIds.h"

class QWidget;

// The one place where the program shows message boxes.
namespace plat {

// Buttons (low four bits).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONHAND = MB_ICONERROR;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Accepted for fidelity; every box is application-modal and in front.
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_TOPMOST = 0x40000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;

constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFMASK = 0xF00;

struct MessageBoxParams
{
    QWidget* pParent = nullptr;     // null: the active window
    QString strText;
    QString strCaption;             // empty: the program's name
    unsigned nType = MB_OK;         // buttons | icon | default button
    QStringList customButtons;      // when set, these replace the standard buttons: IDCUSTOM1...
    int nTimeoutMs = 0;             // > 0: closes by itself after this time with IDTIMEOUT
};

// What a message box was asked to show, and its answer.
struct ShownMessageBox
{
    QString strText;
    QString strCaption;
    unsigned nType = MB_OK;
    QStringList customButtons;
    int nTimeoutMs = 0;
    int nResult = 0;
};

// Shows a message box and waits for the answer (IDOK, IDYES, ...).
int ShowMessageBox(const MessageBoxParams& params);
int MessageBox(QWidget* pParent, const QString& strText, const QString& strCaption, unsigned nType = MB_OK);
// With the program's name as caption.
int AfxMessageBox(const QString& strText, unsigned nType = MB_OK);

namespace script {
// Queues the answer of the next message box.
void PushMessageBoxAnswer(int nResult);
// Every message box asked for since the last Reset, in order.
const QList<ShownMessageBox>& MessageBoxes();
} // namespace script

} // namespace plat
