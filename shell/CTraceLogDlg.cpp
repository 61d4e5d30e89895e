/*
 * Builds a tool window with a row of navigation, clear, limit, note and disk controls above one
 * CTraceList, and turns each control's action into one call on that list. Each control carries its
 * numeric id as its object name. The limit box and the number field work as a pair: OnSet reads
 * the field, clamps it and keeps the box in step, while OnLimit only switches trimming. A new
 * window applies a limit of 1000 before the constructor returns.
 */
#include "shell/CTraceLogDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/DialogIds.h"
#include "platform/ModalDialog.h"
#include "platform/Wtoi.h"
#include "shell/CTraceList.h"
#include "shell/CTraceNoteDlg.h"
#include "platform/TraceEvent.h"

// Lays out the button row first, then the list with stretch 1, so resizing the window grows only
// the list.
CTraceLogDlg::CTraceLogDlg(QWidget* pParent, int nDialogID)
    : QDialog(pParent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(nDialogID));
    setSizeGripEnabled(true);
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(4, 4, 4, 4);
    m_pLayout->setSpacing(4);

    auto* pRow = new QHBoxLayout;
    pRow->setSpacing(3);
    AddButton(pRow, IDC_FIRST, QStringLiteral("<<"), &CTraceLogDlg::OnFirst);
    AddButton(pRow, IDC_PREV_ERROR, QStringLiteral("<"), &CTraceLogDlg::OnPrevError);
    AddButton(pRow, IDC_NEXT_ERROR, QStringLiteral(">"), &CTraceLogDlg::OnNextError);
    AddButton(pRow, IDC_LAST, QStringLiteral(">>"), &CTraceLogDlg::OnLast);
    AddButton(pRow, IDC_CLEAR, QStringLiteral("Clear"), &CTraceLogDlg::OnClear);
    pRow->addSpacing(8);
    m_pLimit = new QCheckBox(QStringLiteral("Limit"), this);
    m_pLimit->setObjectName(QString::number(IDC_LIMIT));
    connect(m_pLimit, &QCheckBox::clicked, this, [this] { OnLimit(); });
    pRow->addWidget(m_pLimit);
    m_pMaxEntries = new QLineEdit(this);
    m_pMaxEntries->setObjectName(QString::number(IDC_MAX_ENTRIES));
    // Only digits can be typed, though the field may still be left empty.
    m_pMaxEntries->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // The buttons beside it would squeeze it below the largest limit's digits.
    m_pMaxEntries->setFixedWidth(m_pMaxEntries->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    pRow->addWidget(m_pMaxEntries);
    QPushButton* pSet = AddButton(pRow, IDC_SET, QStringLiteral("Set"), &CTraceLogDlg::OnSet);
    pSet->setDefault(true); // Enter in the number applies it
    pRow->addSpacing(8);
    AddButton(pRow, IDC_NOTE, QStringLiteral("Note"), &CTraceLogDlg::OnNote);
    m_pDisk = new QCheckBox(QStringLiteral("Disk"), this);
    m_pDisk->setObjectName(QString::number(IDC_DISK));
    connect(m_pDisk, &QCheckBox::clicked, this, [this] { OnDisk(); });
    pRow->addWidget(m_pDisk);
    pRow->addStretch(1);
    m_pLayout->addLayout(pRow);

    m_pList = new CTraceList(this);
    m_pList->setObjectName(QString::number(IDC_LIST));
    m_pLayout->addWidget(m_pList, 1);
    resize(640, 300);

    // Applies the first limit through OnSet. setChecked does not emit clicked, so OnLimit does not
    // run here, and SetMaxEntries is what switches trimming on.
    m_pMaxEntries->setText(QStringLiteral("1000"));
    m_pLimit->setChecked(true);
    OnSet();
}

CTraceLogDlg::~CTraceLogDlg() = default;

QPushButton* CTraceLogDlg::AddButton(QLayout* pRow, int nID, const QString& strText, void (CTraceLogDlg::*pfn)())
{
    auto* pButton = new QPushButton(strText, this);
    pButton->setObjectName(QString::number(nID));
    // Without this, a focused button would take Enter from the number field, and Set would stop
    // being the button Enter triggers.
    pButton->setAutoDefault(false);
    connect(pButton, &QPushButton::clicked, this, [this, pfn] { (this->*pfn)(); });
    pRow->addWidget(pButton);
    return pButton;
}

void CTraceLogDlg::AddEvent(std::unique_ptr<TraceEvent> pEvent)
{
    m_pList->AddEvent(std::move(pEvent));
}

void CTraceLogDlg::OnFirst()
{
    m_pList->GoToFirst();
}

void CTraceLogDlg::OnPrevError()
{
    m_pList->GoToPrevError();
}

void CTraceLogDlg::OnNextError()
{
    m_pList->GoToNextError();
}

void CTraceLogDlg::OnLast()
{
    m_pList->GoToLast();
}

void CTraceLogDlg::OnClear()
{
    m_pList->Clear();
}

void CTraceLogDlg::OnLimit()
{
    // Only switches trimming; the maximum set earlier stays as it was.
    m_pList->SetLimit(m_pLimit->isChecked());
}

void CTraceLogDlg::OnSet()
{
    // Example: "250000" is clamped to 90000 and the field is rewritten; "0" unchecks Limit and
    // stops trimming; values 1 to 19 are passed on, and SetMaxEntries then keeps at least 20.
    int nMax = plat::_wtoi(m_pMaxEntries->text());
    if (nMax <= 0) {
        // An unchecked box that kept trimming would not tell the truth.
        m_pLimit->setChecked(false);
        m_pList->SetLimit(false);
        return;
    }
    if (nMax > MAX_LIMIT) {
        m_pMaxEntries->setText(QString::number(MAX_LIMIT));
        nMax = MAX_LIMIT;
    }
    m_pList->SetMaxEntries(nMax);
    m_pLimit->setChecked(true);
}

void CTraceLogDlg::OnNote()
{
    CTraceNoteDlg dlg(this);
    // Nothing is added on Cancel or when the note is empty.
    if (plat::RunModal(dlg) != plat::IDOK)
        return;
    if (!dlg.GetNote().isEmpty())
        m_pList->AddEvent(std::make_unique<TraceNote>(QString(), dlg.GetNote()));
}

void CTraceLogDlg::OnDisk()
{
    const bool bOn = m_pDisk->isChecked();
    const bool bResult = m_pList->SetDiskLogging(bOn);
    // SetDiskLogging returns false when switching on fails and also whenever logging is switched
    // off, so only a failed switch-on unchecks the box.
    if (bOn && !bResult)
        m_pDisk->setChecked(false);
}
