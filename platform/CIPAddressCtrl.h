#pragma once
// An IPv4 address entry: four fields of up to three digits, 0 to 255 each,
// the caret moving on after three digits or a typed point.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;

namespace plat {

class CIPAddressCtrl : public QWidget
{
public:
    explicit CIPAddressCtrl(QWidget* pParent = nullptr);

    // The number of fields that are filled; the address in host order, empty
    // fields counting as 0.
    int GetAddress(std::uint32_t& dwAddress) const;
    void SetAddress(std::uint32_t dwAddress);
    void ClearAddress();
    bool IsBlank() const;
    // The four field texts as typed.
    QStringList GetFields() const;
    void SetFields(const QStringList& fields);
    // "a.b.c.d" as shown (empty fields stay empty).
    QString GetText() const;

    QLineEdit* Field(int nIndex) const { return m_fields[static_cast<std::size_t>(nIndex)]; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    std::array<QLineEdit*, 4> m_fields{};
};

} // namespace plat
