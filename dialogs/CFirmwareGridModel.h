#pragma once
// The thermostats of a firmware update: one checkable row per IP thermostat
// of the project, with the versions it last reported and its result.
#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CJovDoc;

class CFirmwareGridModel : public QAbstractTableModel
{
public:
    enum EColumn {
        COL_NAME,
        COL_LOCATION,
        COL_FWVERSION,
        COL_HTMLVERSION,
        COL_STACKVERSION,
        COL_WIFIVERSION,
        COL_RESULT,
        COL_COUNT
    };
    // Pixel widths of the columns, in column order.
    static constexpr std::array<int, COL_COUNT> kColumnWidths = {150, 100, 80, 80, 80, 80, 150};
    // The item data role that gives a row's element id.
    static constexpr int ElementIdRole = Qt::UserRole;

    explicit CFirmwareGridModel(QObject* pParent = nullptr);

    // One unchecked row per IP thermostat of the document, in its order.
    void Fill(const CJovDoc& doc);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void SetAllChecked(bool bChecked);
    bool IsChecked(int nRow) const;
    void SetChecked(int nRow, bool bChecked);
    // Element ids of the checked rows, in row order.
    std::vector<std::uint32_t> CheckedIds() const;

    // -1 when no row holds the element.
    int RowOf(std::uint32_t dwID) const;
    std::uint32_t IdOf(int nRow) const;
    // Texts of the element's row; empty for an element without one.
    QString Text(std::uint32_t dwID, EColumn column) const;
    void SetText(std::uint32_t dwID, EColumn column, const QString& strText);
    // The row's seven texts in column order.
    QStringList RowTexts(std::uint32_t dwID) const;
    void ClearResults();

private:
    struct SRow
    {
        std::uint32_t dwID = 0;
        bool bChecked = false;
        std::array<QString, COL_COUNT> texts;
    };
    std::vector<SRow> m_rows;
};
