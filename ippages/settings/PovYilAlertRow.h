#pragma once
// One alert of an IP thermostat on an alerts page: who is told, the
// threshold, which messages, whether and how often it repeats, when it last
// triggered, with its Apply and Reset. Every row of every alerts page is a
// line of a table (SAlertRowSpec) driving this one class; a thermostat
// family's page adds rows, not code.
#include <QString>
#include <optional>
#include <span>

#include "ippages/settings/PovYilSenders.h"

class CPovYilPageWrites;
class CRightViewPOVYIL;
class QLineEdit;
class QWidget;
struct SCommandResult;
namespace Elements {
struct SPovYilAlertsData;
}
namespace plat {
class CSpinButtonCtrl;
}
namespace plat::ui {
class ControlMap;
class Node;
} // namespace plat::ui

// The page's names for the recipient codes: 1 User, 2 Contractor, 3 Both,
// anything else Disabled.
QString RecipientToText(int nRecipient);
int TextToRecipient(const QString& strText);
// "Disabled", "User", "Contractor", "Both" with the item data 0 to 3.
void FillRecipientCombo(QWidget* pCombo);

// How a threshold or repeat interval is entered.
enum class AlertEntry
{
    None,    // the row has no such value (the LED inputs' threshold)
    Integer, // a number field with an up-down that writes the number into it
    Time,    // minutes as h:mm in a masked field, its up-down holding the minutes
};

struct SAlertRange
{
    int nLower = 0;
    int nUpper = 0;
};

// What one value of a row takes and how its up-down moves.
struct SAlertLimits
{
    AlertEntry entry = AlertEntry::None;
    const char16_t* pszUnit = u"";
    int nChars = 0;           // typed characters at most; 0 no limit
    SAlertRange initial;      // the arrows' range until the page is updated
    bool bResetOnClear = false; // clearing the page puts the initial range back
    bool bScaled = false;     // degrees: the range follows the temperature scale
    SAlertRange celsius;      // the range on updating; the only one of an unscaled value
    SAlertRange fahrenheit;
    int nStep = 1;            // per arrow press
};

struct SAlertValueSpec
{
    const SAlertLimits* pLimits;
    int idField = 0;
    int idSpin = 0;
    int idUnit = 0;
};

// Rows whose caption comes from another page's names.
enum class AlertCaption
{
    Fixed,
    RemoteName, // the prefix, then remote sensor name nName (4 to 6)
    LedName,    // LED name nName (1 green, 2 yellow), then " LED Input"
};

// A caption taken from another page's names, once those are read.
std::optional<QString> BorrowedCaption(const CRightViewPOVYIL& page, AlertCaption caption, int nName,
                                       const char16_t* pszPrefix);

struct SAlertRowSpec
{
    const char16_t* pszCaption;
    int idCaption;
    int idRecipient;
    SAlertValueSpec threshold;
    int idEmail, idText, idRepeat;
    SAlertValueSpec repeat;
    int idLastLabel, idLastTriggered;
    int idReset, idApply;
    int idBand, idPanel;
    SPovYilRead settingsRead;
    SPovYilWrite settingsWrite;
    SPovYilRead triggeredRead;
    SPovYilWrite resetWrite;
    bool bLed = false; // LED inputs: their settings have no threshold
    AlertCaption caption = AlertCaption::Fixed;
    int nName = 0;
    const char16_t* pszPrefix = u"";
};

// The rows of the pages: the six every alerts page has, and what each family adds.
std::span<const SAlertRowSpec> AlertRowsBase();
std::span<const SAlertRowSpec> AlertRowsYilH();
std::span<const SAlertRowSpec> AlertRowsPov();

// The page record's value kept for a read command; null when none was read.
const SPovYilValue* AlertSlot(const Elements::SPovYilAlertsData& alerts, int nReadCmd);

class CPovYilAlertRow
{
public:
    CPovYilAlertRow(const SAlertRowSpec& spec, CRightViewPOVYIL& page) : m_spec(spec), m_page(page) {}

    const SAlertRowSpec& Spec() const { return m_spec; }

    // The row's controls: its caption, then its values and buttons in a band.
    plat::ui::Node Layout() const;
    // After the page is built: masks, recipients and the handlers of its
    // buttons and arrows.
    void Setup(plat::ui::ControlMap& controls, CPovYilPageWrites& writes);

    void Clear();
    // The ranges of the degree fields for a scale (1 Celsius, 2 Fahrenheit);
    // another scale leaves them; the others get their fixed range.
    void SetRanges(int nScale);
    void ShowSettings();
    void ShowLastTriggered();
    void ReadSettings();
    void ReadLastTriggered();
    void ShowCaption();
    // A completed command of the page's element that is this row's; false
    // for another row's.
    bool OnCommandComplete(const SCommandResult& result);

    void Apply(CPovYilPageWrites& writes);
    void Reset(CPovYilPageWrites& writes);

private:
    QLineEdit* Edit(int nID) const;
    plat::CSpinButtonCtrl* SpinCtrl(int nID) const;
    const Elements::SPovYilAlertsData* Record() const;
    void ShowValue(const SAlertValueSpec& value, int nStored);
    int ReadValue(const SAlertValueSpec& value) const;

    const SAlertRowSpec& m_spec;
    CRightViewPOVYIL& m_page;
};
