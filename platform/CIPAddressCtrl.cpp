/*
 * An address entry made of line-edit fields of up to three digits, separated by point labels, read
 * and written as a packed 32-bit number, as field texts or as dotted text. An event filter on each
 * field and a textEdited handler move the focus between fields as the user types. SetAddress,
 * ClearAddress and SetFields change nothing when ui::MayRefill refuses.
 */
#include "platform/CIPAddressCtrl.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "platform/UserEdits.h"

namespace plat {

CIPAddressCtrl::CIPAddressCtrl(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(2);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            pLayout->addWidget(new QLabel(QStringLiteral("."), this));
        QLineEdit* pField = new QLineEdit(this);
        pField->setMaxLength(3);
        // The validator stops values above 255 from being typed, and the width fits four digits
        // plus 10 pixels.
        pField->setValidator(new QIntValidator(0, 255, pField));
        pField->setAlignment(Qt::AlignCenter);
        pField->setFixedWidth(pField->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
        pField->installEventFilter(this);
        m_fields[i] = pField;
        pLayout->addWidget(pField);
        if (i + 1 < m_fields.size()) {
            connect(pField, &QLineEdit::textEdited, this, [this, i](const QString& strText) {
                // A third digit typed at the end of a field jumps to the next field and selects
                // it; the last field has no such handler.
                if (strText.size() == 3 && m_fields[i]->cursorPosition() == 3) {
                    m_fields[i + 1]->setFocus();
                    m_fields[i + 1]->selectAll();
                }
            });
        }
    }
    pLayout->addStretch();
    setFocusProxy(m_fields[0]);
}

bool CIPAddressCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (pWatched != m_fields[i])
                continue;
            // A point moves on to the next field, as in the system's address control.
            if ((pKey->key() == Qt::Key_Period || pKey->key() == Qt::Key_Space) && i + 1 < m_fields.size()) {
                // The key is swallowed even in an empty field, which then keeps the focus.
                if (!m_fields[i]->text().isEmpty()) {
                    m_fields[i + 1]->setFocus();
                    m_fields[i + 1]->selectAll();
                }
                return true;
            }
            // Backspace at the very start of a field, with nothing selected, goes to the end of
            // the previous field without deleting anything.
            if (pKey->key() == Qt::Key_Backspace && i > 0 && m_fields[i]->cursorPosition() == 0 &&
                !m_fields[i]->hasSelectedText()) {
                m_fields[i - 1]->setFocus();
                m_fields[i - 1]->end(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

int CIPAddressCtrl::GetAddress(std::uint32_t& dwAddress) const
{
    int nFilled = 0;
    dwAddress = 0;
    for (const QLineEdit* pField : m_fields) {
        const QString strText = pField->text();
        // Empty fields count as 0 and are left out of the count, and values over 255 are clamped.
        // The first field lands in the highest byte: fields 192, 168, empty, 5 give 0xC0A80005 and
        // return 3.
        const unsigned nValue = strText.isEmpty() ? 0u : std::min(strText.toUInt(), 255u);
        nFilled += strText.isEmpty() ? 0 : 1;
        dwAddress = (dwAddress << 8) | nValue;
    }
    return nFilled;
}

void CIPAddressCtrl::SetAddress(std::uint32_t dwAddress)
{
    if (!ui::MayRefill(this))
        return;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::number((dwAddress >> (24 - 8 * i)) & 0xFF));
}

void CIPAddressCtrl::ClearAddress()
{
    if (!ui::MayRefill(this))
        return;
    for (QLineEdit* pField : m_fields)
        pField->clear();
}

bool CIPAddressCtrl::IsBlank() const
{
    for (const QLineEdit* pField : m_fields)
        if (!pField->text().isEmpty())
            return false;
    return true;
}

QStringList CIPAddressCtrl::GetFields() const
{
    QStringList fields;
    for (const QLineEdit* pField : m_fields)
        fields << pField->text();
    return fields;
}

void CIPAddressCtrl::SetFields(const QStringList& fields)
{
    if (!ui::MayRefill(this))
        return;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(fields.value(static_cast<qsizetype>(i)));
}

QString CIPAddressCtrl::GetText() const
{
    // A blank field leaves two points side by side, for example "10..0.1".
    return GetFields().join(u'.');
}

} // namespace plat
