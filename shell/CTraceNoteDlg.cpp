/*
 * A modal prompt with one line edit and OK and Cancel buttons; the text is copied out only when OK
 * accepts, so after Cancel GetNote stays empty.
 */
#include "shell/CTraceNoteDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CTraceNoteDlg::CTraceNoteDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Trace Event Note"));
    auto* pLayout = new QVBoxLayout(this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QString::number(IDC_NOTE));
    m_pEdit->setMinimumWidth(320);
    pLayout->addWidget(m_pEdit);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons get the names 1 and 2, in the way the other controls are named by number.
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &CTraceNoteDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CTraceNoteDlg::reject);
    pLayout->addWidget(pButtons);
}

void CTraceNoteDlg::accept()
{
    // Only this path sets the note; reject leaves it empty.
    m_strNote = m_pEdit->text();
    QDialog::accept();
}
