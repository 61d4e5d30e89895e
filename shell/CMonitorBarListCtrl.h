#pragma once
// The list of a device table: one row per element (item value = element id),
// a status image per row, and the column layout kept in a profile section.
#include <QPoint>
#include <QString>

#include "shell/CHidingListCtrl.h"

class QMouseEvent;

class CMonitorBarListCtrl : public CHidingListCtrl
{
public:
    // Status images.
    static constexpr int IMAGE_GREY = 0;
    static constexpr int IMAGE_GREEN = 1;
    static constexpr int IMAGE_YELLOW = 2;
    static constexpr int IMAGE_RED = 3;
    static constexpr int IMAGE_BLUE = 4;
    static constexpr int IMAGE_VIOLET = 5;
    static constexpr int IMAGE_WARNING = 6;

    explicit CMonitorBarListCtrl(QWidget* pParent = nullptr);
    // Saves the layout to the kept section.
    ~CMonitorBarListCtrl() override;

    // Styles, the table's columns, the saved layout (an empty section keeps
    // none) and the status images.
    void Initialize(const QString& strSection);
    virtual void InsertColumns() = 0;

    void SortByColumn(int nKey);
    // Sorts again, ascending, by the current sort column.
    void Resort();

    QString GetSection() const { return m_strSection; }

    // Centre of the row's status image, in viewport coordinates.
    QPoint GetStatusImageCentre(int nRow) const;
    // True when the point (viewport coordinates) lies on the row's status image.
    bool IsOnStatusImage(int nRow, const QPoint& pt) const;
    // A left click on a status image shows the row's status balloon.
    void OnLButtonDown(const QPoint& pt);
    // A double click on a row, not on its image, shows its element in the tree.
    void OnDoubleClick(const QPoint& pt);

protected:
    // The status balloon of the row at nRow (-1 when the click hit no row).
    virtual void OnStatusImageClick(int nRow) {}
    // The balloon with the information icon, pointing at the row's image.
    void ShowStatusBalloon(int nRow, const QString& strTitle, const QString& strText);

    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    QString m_strSection;
};
