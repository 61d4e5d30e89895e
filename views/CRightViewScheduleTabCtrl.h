#pragma once
// The tab controls of the schedule views and pages: one page per weekday, or
// a single run-once or vacation page. The page shown when it is added first,
// and each page the user chooses, gets WMU_REFRESH_DAY. The owner-drawn
// control paints its tabs itself (the selected one white, the others grey on
// a pale green ground); its twin leaves them to the style.
#include <QString>
#include <functional>

#include "platform/CTabCtrlSSL.h"
#include "platform/Color.h"

class CRightViewScheduleTabCtrl : public plat::CTabCtrlSSL
{
public:
    static constexpr plat::COLORREF CLR_SELECTED_TAB = plat::RGB(255, 255, 255);
    static constexpr plat::COLORREF CLR_TAB = plat::RGB(210, 210, 210);
    static constexpr plat::COLORREF CLR_BACKGROUND = plat::RGB(235, 255, 244);
    static constexpr plat::COLORREF CLR_PAGE = plat::RGB(255, 255, 255);

    explicit CRightViewScheduleTabCtrl(QWidget* pParent = nullptr) : plat::CTabCtrlSSL(pParent) {}

protected:
    void OnTabActivated(int nIndex, int nPageID) override;
    bool DrawTab(QPainter& painter, const QRect& rcTab, const QString& strTitle, bool bSelected) override;
    // Big enough for the title with a margin all round.
    QSize TabSize(const QString& strTitle, const QSize& styleSize) const override;
    void DrawBackground(QPainter& painter) override;
};

class CRightViewScheduleRelayTabCtrl : public plat::CTabCtrlSSL
{
public:
    explicit CRightViewScheduleRelayTabCtrl(QWidget* pParent = nullptr) : plat::CTabCtrlSSL(pParent) {}

protected:
    void OnTabActivated(int nIndex, int nPageID) override;
};

// Building a layout. A week: one page per day in tab order (Monday first),
// titled with its day name and added with its day id; pageOf gives the
// page of a day id.
void AddWeekPages(plat::CTabCtrlSSL& tabs, const std::function<plat::CTabPageSSL*(int nDayID)>& pageOf);
// A run-once ("Run Once") or vacation ("Vacation") page as the only tab.
void AddSinglePage(plat::CTabCtrlSSL& tabs, plat::CTabPageSSL* pPage, const QString& strTitle);
