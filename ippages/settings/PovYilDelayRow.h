#pragma once
// One alert delay on an alert delay page: how many minutes an alert's
// condition must last before the alert is sent, with its Apply. Every row of
// every delay page is a line of a table (SDelayRowSpec) driving this one
// class; a thermostat family's page adds rows, not code.
#include <QString>
#include <span>

#include "ippages/settings/PovYilAlertRow.h"

class CPovYilPageWrites;
class CRightViewPOVYIL;
struct SCommandResult;

struct SDelayRowSpec
{
    const char16_t* pszCaption;
    int idCaption;
    int idDelayLabel;
    int idMinutes, idSpin;
    int idMinutesLabel, idCurrent;
    int idApply;
    int idBand, idPanel;
    SPovYilRead read;
    SPovYilWrite write;
    AlertCaption caption = AlertCaption::Fixed;
    int nName = 0;
    const char16_t* pszPrefix = u"";
};

// The rows of the pages: the four every delay page has, and what each family adds.
std::span<const SDelayRowSpec> DelayRowsBase();
std::span<const SDelayRowSpec> DelayRowsYilH();
std::span<const SDelayRowSpec> DelayRowsPov();

// Delays lie in 0 to 240 minutes, in steps of 5.
constexpr int kDelayMinimum = 0;
constexpr int kDelayMaximum = 240;
constexpr int kDelayStep = 5;
bool IsValidDelay(int nMinutes);
// "Current Setting:  %d  (minutes condition must be present before alert is sent)"
QString FormatDelaySetting(int nMinutes);

class CPovYilDelayRow
{
public:
    CPovYilDelayRow(const SDelayRowSpec& spec, CRightViewPOVYIL& page) : m_spec(spec), m_page(page) {}

    const SDelayRowSpec& Spec() const { return m_spec; }

    plat::ui::Node Layout() const;
    void Setup(plat::ui::ControlMap& controls, CPovYilPageWrites& writes);
    void Clear();
    void ShowDelay();
    void Read();
    void ShowCaption();
    // A completed command of the page's element that is this row's; false
    // for another row's.
    bool OnCommandComplete(const SCommandResult& result);
    void Apply(CPovYilPageWrites& writes);

private:
    const SDelayRowSpec& m_spec;
    CRightViewPOVYIL& m_page;
};
