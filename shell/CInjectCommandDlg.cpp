/*
 * Modal prompt for a command to send to one controller, with an option to open the console first.
 * The caller sets the controller name before showing the dialog. Each time it is shown, the prompt
 * is rebuilt from that name and the console box is checked again. Only OK copies the typed command
 * and the box's state into members the caller reads afterwards.
 */
#include "shell/CInjectCommandDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Format.h"

CInjectCommandDlg::CInjectCommandDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Inject Command"));
    auto* pLayout = new QVBoxLayout(this);
    m_pPrompt = new QLabel(this);
    m_pPrompt->setObjectName(QString::number(IDC_PROMPT));
    pLayout->addWidget(m_pPrompt);
    m_pCommand = new QLineEdit(this);
    m_pCommand->setObjectName(QString::number(IDC_COMMAND));
    m_pCommand->setMinimumWidth(360);
    pLayout->addWidget(m_pCommand);
    m_pOpenConsole = new QCheckBox(QStringLiteral("Open the console window before sending command"), this);
    m_pOpenConsole->setObjectName(QString::number(IDC_OPEN_CONSOLE));
    pLayout->addWidget(m_pOpenConsole);
    auto* pNote = new QLabel(
        QStringLiteral("NOTE:  This is an advanced command and should only be used as directed by technical support."),
        this);
    pNote->setWordWrap(true);
    pLayout->addWidget(pNote);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &CInjectCommandDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CInjectCommandDlg::reject);
    pLayout->addWidget(pButtons);
}

void CInjectCommandDlg::SetControllerName(const QString& strName)
{
    m_strControllerName = strName;
}

void CInjectCommandDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Set at every show rather than in the constructor, so a name set after construction still
    // appears; the box is checked again each time, whatever was chosen before.
    m_pPrompt->setText(
        plat::Format(u"Type the command you want to send to controller \"%s\"", m_strControllerName));
    m_pOpenConsole->setChecked(true);
    m_pCommand->setFocus();
}

void CInjectCommandDlg::accept()
{
    // Read before the dialog closes; Cancel leaves these members as the last OK set them.
    m_strCommand = m_pCommand->text();
    m_bOpenConsole = m_pOpenConsole->isChecked();
    QDialog::accept();
}
