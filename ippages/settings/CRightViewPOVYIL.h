#pragma once
// Base of every IP-thermostat page: one look (page colour, title band, Help),
// one way to find the page's thermostat and its shared settings, and one
// trigger for reading the device: pages read in StartRefresh while their
// thermostat is logged in, and those that need valid device data read in
// OnDataValid, after the data-status read of their own element came back
// with the thermostat reporting valid data.
#include <QColor>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>

class QWidget;

#include "model/PovYilThermostatValues.h"
#include "uicore/PovYilLook.h"
#include "views/CRightView.h"

class CPovYilAgent;
struct SHelpPage;
namespace Elements {
struct SPovYilData;
struct SPovYilConfigBasicData;
} // namespace Elements
namespace plat::ui {
class IdSet;
class Node;
} // namespace plat::ui

// A page shows line n of a record read line by line when it was read and is
// not among the lines the reply at hand missed (nSkip, bit n for line n).
inline bool ShowsLine(const SPovYilLinesValue& rec, uint32_t nSkip, int nLine)
{
    return rec.IsLineRead(nLine) && !(nSkip & (1u << nLine));
}

class CRightViewPOVYIL : public CRightView
{
public:
    // Controls every page has.
    enum : int { IDC_HEADER_BAND = 2143, IDC_TITLE = 2144, IDC_BANNER = 2142, IDC_HELP = 2099, IDC_UNREAD = 2140 };
    // The width of the title band; each page's content is centred under it.
    static constexpr int BAND_WIDTH = 760;

    explicit CRightViewPOVYIL(unsigned nIDTemplate, QWidget* pParent = nullptr);

    void ClearView() override {}
    // "Allow Changes" has no effect on these pages.
    void SetAllowChanges(bool) override {}
    // The title from the thermostat's name; every override calls this first.
    void UpdateView(bool bFull) override;
    // The data-valid trigger; overrides handle their own commands first, then call this.
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    // Pages write through their own buttons, never through the document.
    bool IsViewDirty() override { return false; }
    // No reply or refresh takes the place of what the user is typing.
    bool KeepsUserEdits() const override { return true; }
    // True while the page's element exists and has requests pending.
    bool IsBusy() override;

    // Called when the data-status read of the page's own element completed
    // and the thermostat reports valid data: pages that need it read here.
    virtual void OnDataValid(uint32_t dwElementID) {}

    // The page's thermostat: the element itself or its parent when that is an
    // IP thermostat; 0 when there is none.
    uint32_t GetThermostatId() const;
    Elements::SPovYilData* GetThermostat() const;
    // True for the page's element and for any direct child of its thermostat.
    bool IsOwnElement(uint32_t dwElementID) const;
    // The thermostat's single basic-configuration page record, or null.
    Elements::SPovYilConfigBasicData* GetConfigBasicData() const;
    // 1 Celsius, 2 Fahrenheit, 0 unknown.
    int GetTemperatureScale() const;
    // 1 AM/PM, 2 24-hour, 0 unknown.
    int GetTimeDisplayMode() const;
    // The thermostat's own setpoint limits; all zero until they were read.
    SPovYilSetpointRanges GetSetpointRanges() const;
    // Reads go out only while the thermostat is logged in.
    bool IsLoggedIn() const;
    // The logged-in user may change settings.
    bool CanWrite() const;
    // The sender of every IP-thermostat command (it lives in the thermostat
    // table); null without a main frame.
    static CPovYilAgent* GetAgent();

    // The page's help file and help window title. Help follows the model
    // code on pages that have one; a page without one (null) handles Help
    // itself in an OnHelp of its own.
    virtual const SHelpPage* GetHelpPage() const { return nullptr; }

protected:
    // Builds the title band (header, title, Help) above the page's own
    // content, centred in the view, on the page colour.
    void BuildPage(const plat::ui::Node& content);
    // Apply buttons and editable fields follow the user's write permission
    // (left as they are while the thermostat record is missing).
    void EnableOnWriteAccess(const plat::ui::IdSet& ids);
    // Paints a control (a group band) in one of the palette's colours.
    void SetBandColor(int nID, const QColor& color);
    // Draws a frame of that colour and width round a group band.
    void SetBandFrame(int nID, const QColor& color, int nWidth);
    // Text and background colour of a label.
    void SetLabelColors(int nID, const QColor& text, const QColor& background);
    // Refuses the text of an edit that a device line cannot carry
    // (model/DeviceText.h) with a message, giving the edit the focus; true
    // when the text may be sent.
    bool AcceptDeviceText(int nID, bool bCommaSeparated);
    // Opens the help window of the page.
    virtual void OnHelp();
    // A read of several lines came back: says under the title which parts of
    // the page the thermostat did not give, one caption per line of the
    // command (null for a line the page does not show). A whole read of the
    // command takes its parts off again; a read that got nothing changes
    // nothing, as it changes nothing else.
    void ShowUnreadParts(const SCommandResult& result, std::initializer_list<const char16_t*> parts);

private:
    void ForgetUnreadOfOtherElement();
    void ShowUnreadNote();

    // The parts not read, by command, for the element they were read for.
    std::map<int, QStringList> m_unread;
    uint32_t m_dwUnreadID = 0;
};
