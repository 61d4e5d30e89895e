#include "dialogs/CCredentialsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Format.h"

CCredentialsDlg::CCredentialsDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Credentials Required"));
    auto* pLayout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QString::number(IDC_MESSAGE));
    m_pMessage->setWordWrap(true);
    pLayout->addWidget(m_pMessage);
    auto* pForm = new QFormLayout;
    m_pUser = new QLineEdit(this);
    m_pUser->setObjectName(QString::number(IDC_USER));
    m_pPassword = new QLineEdit(this);
    m_pPassword->setObjectName(QString::number(IDC_PASSWORD));
    m_pPassword->setEchoMode(QLineEdit::Password);
    pForm->addRow(QStringLiteral("User name:"), m_pUser);
    pForm->addRow(QStringLiteral("Password:"), m_pPassword);
    pLayout->addLayout(pForm);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &CCredentialsDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CCredentialsDlg::reject);
    pLayout->addWidget(pButtons);
}

void CCredentialsDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    m_pMessage->setText(m_strMessage.isEmpty()
                            ? plat::Format(u"Thermostat %s requires user name and password", m_strStatName)
                            : m_strMessage);
    m_pUser->setText(m_strUser);
    m_pPassword->setText(m_strPassword);
    m_pUser->setFocus();
}

void CCredentialsDlg::accept()
{
    m_strUser = m_pUser->text();
    m_strPassword = m_pPassword->text();
    QDialog::accept();
}
