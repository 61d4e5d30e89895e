/*
 * Holds the fixed tables that describe each alert row of a thermostat's alert page: its caption,
 * control ids, value limits, and the read and write commands that go with it. It also builds,
 * wires, fills and sends those rows. Layout builds a row's controls and Setup wires its arrows and
 * buttons. ReadSettings and ReadLastTriggered ask the agent, and OnCommandComplete shows the
 * stored answer once the reply reports success, finding it in the document's alert record through
 * AlertSlot. SetRanges gives degree values their range once the scale is known, and Clear takes it
 * away again. Apply and Reset build a value from the fields and hand the agent's write to
 * CPovYilPageWrites together with the message for a refusal.
 */
#include "ippages/settings/PovYilAlertRow.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <algorithm>

#include "comm/PovYilCommandIds.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "ippages/settings/PovYilTimeField.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilCodes.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilRemoteData.h"
#include "model/TimeTexts.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

QString RecipientToText(int nRecipient)
{
    // A recipient code becomes its text through the same mapping as an access level, so the
    // combo's entries must match those texts for ShowSettings to find them.
    return AccessLevelToText(nRecipient);
}

int TextToRecipient(const QString& strText)
{
    // Apply reads the recipient back from the combo's text, not from the item data, so the entry's
    // text decides the code sent.
    return TextToAccessLevel(strText);
}

// Does nothing when the control is not a QComboBox. Otherwise it adds four entries whose item data
// is their index 0 to 3, and Clear relies on index 0 being "Disabled".
void FillRecipientCombo(QWidget* pCombo)
{
    auto* p = qobject_cast<QComboBox*>(pCombo);
    if (!p)
        return;
    p->clear();
    const char16_t* const kNames[] = {u"Disabled", u"User", u"Contractor", u"Both"};
    for (int i = 0; i < 4; ++i)
        p->addItem(QString::fromUtf16(kNames[i]), i);
}

namespace {

// A range that does not depend on the temperature scale: the same range is the initial one, the
// Celsius one and the Fahrenheit one, and Clear never resets it.
constexpr SAlertLimits Fixed(AlertEntry entry, const char16_t* pszUnit, int nChars, SAlertRange range, int nStep)
{
    return {.entry = entry, .pszUnit = pszUnit, .nChars = nChars, .initial = range, .bResetOnClear = false,
            .bScaled = false, .celsius = range, .fahrenheit = range, .nStep = nStep};
}

// Degrees: no range of their own until the scale is known, and none again
// when the page is cleared.
constexpr SAlertLimits Degrees(const char16_t* pszUnit, SAlertRange unknown, SAlertRange celsius, SAlertRange fahrenheit)
{
    // Three characters and a step of one. bScaled makes SetRanges choose between the Celsius and
    // Fahrenheit ranges by the scale it is given.
    return {.entry = AlertEntry::Integer, .pszUnit = pszUnit, .nChars = 3, .initial = unknown, .bResetOnClear = true,
            .bScaled = true, .celsius = celsius, .fahrenheit = fahrenheit, .nStep = 1};
}

// The initial range {0, 0} has equal bounds, so the handler set up in Setup refuses every arrow
// move until SetRanges runs. On a Fahrenheit scale (2) it becomes 60 to 120.
constexpr SAlertLimits kHighTemp = Degrees(u"Degrees", {0, 0}, {16, 49}, {60, 120});
constexpr SAlertLimits kLowTemp = Degrees(u"Degrees", {0, 0}, {-18, 16}, {0, 60});
// Unlike the other two degree limits, its initial range {0, 1} has unequal bounds, so the
// equal-bounds check in Setup does not hold its arrows still before the scale is known.
constexpr SAlertLimits kAuxTemp = Degrees(u"degrees", {0, 1}, {-40, 93}, {-40, 200});
// A Time entry, so nChars is unused: ValueNode limits characters only for other entries. The
// arrows move minutes, so 0 to 480 in steps of 15 reaches eight hours.
constexpr SAlertLimits kRepeatTime = Fixed(AlertEntry::Time, u"Hours", 0, {0, 480}, 15);
// Runs from 30 to 480 minutes, moving half an hour at a time.
constexpr SAlertLimits kRunTime = Fixed(AlertEntry::Time, u"Hours", 0, {30, 480}, 30);
// Two characters are enough for the largest value, 90.
constexpr SAlertLimits kHumidity = Fixed(AlertEntry::Integer, u"%", 2, {5, 90}, 1);
constexpr SAlertLimits kPadDays = Fixed(AlertEntry::Integer, u"Days", 3, {30, 180}, 30);
constexpr SAlertLimits kUvHours = Fixed(AlertEntry::Integer, u"Hours", 4, {3000, 12000}, 1000);
constexpr SAlertLimits kFreshAirDays = Fixed(AlertEntry::Integer, u"Days", 3, {30, 120}, 30);
// nChars 0 leaves the field's length unlimited, because ValueNode applies Limit only when nChars
// is above zero.
constexpr SAlertLimits kRepeatDays = Fixed(AlertEntry::Integer, u"Days", 0, {1, 30}, 1);
// Value-initialised limits. The LED rows use them for the threshold they do not have, and Apply
// never reads a threshold for those rows.
constexpr SAlertLimits kNone{};
// The filter's values have no range until the page is updated, and none
// again when it is cleared.
constexpr SAlertLimits kFilterDays{
    .entry = AlertEntry::Integer, .pszUnit = u"Days", .nChars = 3, .initial = {0, 0},
    .bResetOnClear = true, .bScaled = false, .celsius = {30, 180}, .fahrenheit = {30, 180}, .nStep = 30};
// After an update the filter's repeat runs 1 to 30 days in steps of one, typed in at most two
// characters.
constexpr SAlertLimits kFilterRepeat{
    .entry = AlertEntry::Integer, .pszUnit = u"Days", .nChars = 2, .initial = {0, 0},
    .bResetOnClear = true, .bScaled = false, .celsius = {1, 30}, .fahrenheit = {1, 30}, .nStep = 1};

// Six rows, each pairing a settings read with its write and a last-triggered read with its reset
// write. AlertRowsBase hands these out in this order.
const SAlertRowSpec kBaseRows[] = {
    {.pszCaption = u"High Indoor Temp", .idCaption = 2366, .idRecipient = 2360,
     .threshold = {.pLimits = &kHighTemp, .idField = 2452, .idSpin = 2450, .idUnit = 2367},
     .idEmail = 2361, .idText = 2362, .idRepeat = 2363,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2793, .idSpin = 2794, .idUnit = 2370},
     .idLastLabel = 2371, .idLastTriggered = 2372, .idReset = 2444, .idApply = 2373, .idBand = 2364, .idPanel = 2365,
     .settingsRead = ReadOf<CMD_RAHI>(), .settingsWrite = WriteOf<CMD_WAHI>(),
     .triggeredRead = ReadOf<CMD_RAHIS>(), .resetWrite = WriteOf<CMD_WAHIS>()},
    {.pszCaption = u"Low Indoor Temp", .idCaption = 2376, .idRecipient = 2377,
     .threshold = {.pLimits = &kLowTemp, .idField = 2462, .idSpin = 2453, .idUnit = 2378},
     .idEmail = 2379, .idText = 2380, .idRepeat = 2381,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2795, .idSpin = 2796, .idUnit = 2384},
     .idLastLabel = 2385, .idLastTriggered = 2386, .idReset = 2445, .idApply = 2387, .idBand = 2375, .idPanel = 2374,
     .settingsRead = ReadOf<CMD_RALI>(), .settingsWrite = WriteOf<CMD_WALI>(),
     .triggeredRead = ReadOf<CMD_RALIS>(), .resetWrite = WriteOf<CMD_WALIS>()},
    {.pszCaption = u"Inefficient Equip Run", .idCaption = 2390, .idRecipient = 2391,
     .threshold = {.pLimits = &kRunTime, .idField = 2454, .idSpin = 2455, .idUnit = 2392},
     .idEmail = 2393, .idText = 2394, .idRepeat = 2395,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2396, .idSpin = 2397, .idUnit = 2398},
     .idLastLabel = 2399, .idLastTriggered = 2400, .idReset = 2447, .idApply = 2401, .idBand = 2389, .idPanel = 2388,
     .settingsRead = ReadOf<CMD_RAIE>(), .settingsWrite = WriteOf<CMD_WAIE>(),
     .triggeredRead = ReadOf<CMD_RAIES>(), .resetWrite = WriteOf<CMD_WAIES>()},
    {.pszCaption = u"Change Filter", .idCaption = 2404, .idRecipient = 2405,
     .threshold = {.pLimits = &kFilterDays, .idField = 2456, .idSpin = 2457, .idUnit = 2406},
     .idEmail = 2407, .idText = 2408, .idRepeat = 2409,
     .repeat = {.pLimits = &kFilterRepeat, .idField = 2410, .idSpin = 2411, .idUnit = 2412},
     .idLastLabel = 2413, .idLastTriggered = 2414, .idReset = 2446, .idApply = 2415, .idBand = 2403, .idPanel = 2402,
     .settingsRead = ReadOf<CMD_RACF>(), .settingsWrite = WriteOf<CMD_WACF>(),
     .triggeredRead = ReadOf<CMD_RACFS>(), .resetWrite = WriteOf<CMD_WACFS>()},
    {.pszCaption = u"High Outdoor Temp", .idCaption = 2418, .idRecipient = 2419,
     .threshold = {.pLimits = &kHighTemp, .idField = 2458, .idSpin = 2459, .idUnit = 2420},
     .idEmail = 2421, .idText = 2422, .idRepeat = 2423,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2813, .idSpin = 2814, .idUnit = 2426},
     .idLastLabel = 2427, .idLastTriggered = 2428, .idReset = 2448, .idApply = 2429, .idBand = 2417, .idPanel = 2416,
     .settingsRead = ReadOf<CMD_RAHO>(), .settingsWrite = WriteOf<CMD_WAHO>(),
     .triggeredRead = ReadOf<CMD_RAHOS>(), .resetWrite = WriteOf<CMD_WAHOS>()},
    {.pszCaption = u"Low Outdoor Temp", .idCaption = 2432, .idRecipient = 2433,
     .threshold = {.pLimits = &kLowTemp, .idField = 2460, .idSpin = 2461, .idUnit = 2434},
     .idEmail = 2435, .idText = 2436, .idRepeat = 2437,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2815, .idSpin = 2816, .idUnit = 2440},
     .idLastLabel = 2441, .idLastTriggered = 2442, .idReset = 2449, .idApply = 2443, .idBand = 2431, .idPanel = 2430,
     .settingsRead = ReadOf<CMD_RALO>(), .settingsWrite = WriteOf<CMD_WALO>(),
     .triggeredRead = ReadOf<CMD_RALOS>(), .resetWrite = WriteOf<CMD_WALOS>()},
};

// Defined once because both the YilH table and the Pov table hold it.
constexpr SAlertRowSpec kHighHumidity{
    .pszCaption = u"High Humidity", .idCaption = 2883, .idRecipient = 2884,
    .threshold = {.pLimits = &kHumidity, .idField = 2885, .idSpin = 2886, .idUnit = 2887},
    .idEmail = 2888, .idText = 2889, .idRepeat = 2890,
    .repeat = {.pLimits = &kRepeatTime, .idField = 2850, .idSpin = 2851, .idUnit = 2891},
    .idLastLabel = 2892, .idLastTriggered = 2893, .idReset = 2894, .idApply = 2895, .idBand = 2882, .idPanel = 2881,
    .settingsRead = ReadOf<CMD_RAHH>(), .settingsWrite = WriteOf<CMD_WAHH>(),
    .triggeredRead = ReadOf<CMD_RAHHS>(), .resetWrite = WriteOf<CMD_WAHHS>()};
constexpr SAlertRowSpec kLowHumidity{
    .pszCaption = u"Low Humidity", .idCaption = 2898, .idRecipient = 2899,
    .threshold = {.pLimits = &kHumidity, .idField = 2900, .idSpin = 2901, .idUnit = 2902},
    .idEmail = 2903, .idText = 2904, .idRepeat = 2905,
    .repeat = {.pLimits = &kRepeatTime, .idField = 2852, .idSpin = 2853, .idUnit = 2906},
    .idLastLabel = 2907, .idLastTriggered = 2908, .idReset = 2909, .idApply = 2910, .idBand = 2897, .idPanel = 2896,
    .settingsRead = ReadOf<CMD_RALH>(), .settingsWrite = WriteOf<CMD_WALH>(),
    .triggeredRead = ReadOf<CMD_RALHS>(), .resetWrite = WriteOf<CMD_WALHS>()};
constexpr SAlertRowSpec kHumidityPad{
    .pszCaption = u"Change Humidity Pad", .idCaption = 3102, .idRecipient = 3103,
    .threshold = {.pLimits = &kPadDays, .idField = 3105, .idSpin = 3107, .idUnit = 3104},
    .idEmail = 3106, .idText = 3108, .idRepeat = 3109,
    .repeat = {.pLimits = &kRepeatDays, .idField = 3110, .idSpin = 3111, .idUnit = 3112},
    .idLastLabel = 3113, .idLastTriggered = 3114, .idReset = 3115, .idApply = 3116, .idBand = 3101, .idPanel = 3100,
    .settingsRead = ReadOf<CMD_RAHP>(), .settingsWrite = WriteOf<CMD_WAHP>(),
    .triggeredRead = ReadOf<CMD_RAHPS>(), .resetWrite = WriteOf<CMD_WAHPS>()};

// Copies of the shared humidity and pad rows; their limit pointers still point at the same limits.
const SAlertRowSpec kYilHRows[] = {kHighHumidity, kLowHumidity, kHumidityPad};

// In the order the page reads them.
const SAlertRowSpec kPovRows[] = {
    kHighHumidity,
    kLowHumidity,
    {.pszCaption = u"High Aux1", .idCaption = 2913, .idRecipient = 2914,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2915, .idSpin = 2916, .idUnit = 2917},
     .idEmail = 2918, .idText = 2919, .idRepeat = 2920,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2854, .idSpin = 2855, .idUnit = 2921},
     .idLastLabel = 2922, .idLastTriggered = 2923, .idReset = 2924, .idApply = 2925, .idBand = 2912, .idPanel = 2911,
     .settingsRead = ReadOf<CMD_RAHS>(), .settingsWrite = WriteOf<CMD_WAHS>(),
     .triggeredRead = ReadOf<CMD_RAHSS>(), .resetWrite = WriteOf<CMD_WAHSS>(),
     .caption = AlertCaption::RemoteName, .nName = 4, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux1", .idCaption = 2872, .idRecipient = 2873,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2874, .idSpin = 2875, .idUnit = 2876},
     .idEmail = 2877, .idText = 2878, .idRepeat = 2879,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2856, .idSpin = 2857, .idUnit = 2880},
     .idLastLabel = 2926, .idLastTriggered = 2927, .idReset = 2928, .idApply = 2929, .idBand = 2871, .idPanel = 2870,
     .settingsRead = ReadOf<CMD_RALS>(), .settingsWrite = WriteOf<CMD_WALS>(),
     .triggeredRead = ReadOf<CMD_RALSS>(), .resetWrite = WriteOf<CMD_WALSS>(),
     .caption = AlertCaption::RemoteName, .nName = 4, .pszPrefix = u"Low "},
    {.pszCaption = u"High Aux2", .idCaption = 2932, .idRecipient = 2933,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2934, .idSpin = 2935, .idUnit = 2936},
     .idEmail = 2937, .idText = 2938, .idRepeat = 2939,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2858, .idSpin = 2859, .idUnit = 2940},
     .idLastLabel = 2941, .idLastTriggered = 2942, .idReset = 2943, .idApply = 2944, .idBand = 2931, .idPanel = 2930,
     .settingsRead = ReadOf<CMD_RAHR>(), .settingsWrite = WriteOf<CMD_WAHR>(),
     .triggeredRead = ReadOf<CMD_RAHRS>(), .resetWrite = WriteOf<CMD_WAHRS>(),
     .caption = AlertCaption::RemoteName, .nName = 5, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux2", .idCaption = 2947, .idRecipient = 2948,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2949, .idSpin = 2950, .idUnit = 2951},
     .idEmail = 2952, .idText = 2953, .idRepeat = 2954,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2860, .idSpin = 2861, .idUnit = 2955},
     .idLastLabel = 2956, .idLastTriggered = 2957, .idReset = 2958, .idApply = 2959, .idBand = 2946, .idPanel = 2945,
     .settingsRead = ReadOf<CMD_RALR>(), .settingsWrite = WriteOf<CMD_WALR>(),
     .triggeredRead = ReadOf<CMD_RALRS>(), .resetWrite = WriteOf<CMD_WALRS>(),
     .caption = AlertCaption::RemoteName, .nName = 5, .pszPrefix = u"Low "},
    {.pszCaption = u"High Aux3", .idCaption = 2962, .idRecipient = 2963,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2964, .idSpin = 2965, .idUnit = 2966},
     .idEmail = 2967, .idText = 2968, .idRepeat = 2969,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2862, .idSpin = 2863, .idUnit = 2970},
     .idLastLabel = 2971, .idLastTriggered = 2972, .idReset = 2973, .idApply = 2974, .idBand = 2961, .idPanel = 2960,
     .settingsRead = ReadOf<CMD_RAHT>(), .settingsWrite = WriteOf<CMD_WAHT>(),
     .triggeredRead = ReadOf<CMD_RAHTS>(), .resetWrite = WriteOf<CMD_WAHTS>(),
     .caption = AlertCaption::RemoteName, .nName = 6, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux3", .idCaption = 2977, .idRecipient = 2978,
     .threshold = {.pLimits = &kAuxTemp, .idField = 2979, .idSpin = 2980, .idUnit = 2981},
     .idEmail = 2982, .idText = 2983, .idRepeat = 2984,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2864, .idSpin = 2865, .idUnit = 2985},
     .idLastLabel = 2986, .idLastTriggered = 2987, .idReset = 2988, .idApply = 2989, .idBand = 2976, .idPanel = 2975,
     .settingsRead = ReadOf<CMD_RALT>(), .settingsWrite = WriteOf<CMD_WALT>(),
     .triggeredRead = ReadOf<CMD_RALTS>(), .resetWrite = WriteOf<CMD_WALTS>(),
     .caption = AlertCaption::RemoteName, .nName = 6, .pszPrefix = u"Low "},
    {.pszCaption = u"Filter LED Input", .idCaption = 2993, .idRecipient = 2992,
     .threshold = {.pLimits = &kNone},
     .idEmail = 2994, .idText = 2995, .idRepeat = 2996,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2866, .idSpin = 2867, .idUnit = 2997},
     .idLastLabel = 2998, .idLastTriggered = 2999, .idReset = 3000, .idApply = 3001, .idBand = 2991, .idPanel = 2990,
     .settingsRead = ReadOf<CMD_RAL1I>(), .settingsWrite = WriteOf<CMD_WAL1I>(),
     .triggeredRead = ReadOf<CMD_RAL1IS>(), .resetWrite = WriteOf<CMD_WAL1IS>(),
     .bLed = true, .caption = AlertCaption::LedName, .nName = 1},
    {.pszCaption = u"Fault LED Input", .idCaption = 3004, .idRecipient = 3005,
     .threshold = {.pLimits = &kNone},
     .idEmail = 3006, .idText = 3007, .idRepeat = 3008,
     .repeat = {.pLimits = &kRepeatTime, .idField = 2868, .idSpin = 2869, .idUnit = 3009},
     .idLastLabel = 3010, .idLastTriggered = 3011, .idReset = 3012, .idApply = 3013, .idBand = 3003, .idPanel = 3002,
     .settingsRead = ReadOf<CMD_RAL2I>(), .settingsWrite = WriteOf<CMD_WAL2I>(),
     .triggeredRead = ReadOf<CMD_RAL2IS>(), .resetWrite = WriteOf<CMD_WAL2IS>(),
     .bLed = true, .caption = AlertCaption::LedName, .nName = 2},
    kHumidityPad,
    {.pszCaption = u"UV Lamp", .idCaption = 3119, .idRecipient = 3120,
     .threshold = {.pLimits = &kUvHours, .idField = 3121, .idSpin = 3122, .idUnit = 3123},
     .idEmail = 3124, .idText = 3125, .idRepeat = 3126,
     .repeat = {.pLimits = &kRepeatDays, .idField = 3127, .idSpin = 3128, .idUnit = 3129},
     .idLastLabel = 3130, .idLastTriggered = 3131, .idReset = 3132, .idApply = 3133, .idBand = 3118, .idPanel = 3117,
     .settingsRead = ReadOf<CMD_RAUL>(), .settingsWrite = WriteOf<CMD_WAUL>(),
     .triggeredRead = ReadOf<CMD_RAULS>(), .resetWrite = WriteOf<CMD_WAULS>()},
    // The text box has the lower id here: 3142 is the e-mail box.
    {.pszCaption = u"Fresh Air", .idCaption = 3136, .idRecipient = 3137,
     .threshold = {.pLimits = &kFreshAirDays, .idField = 3138, .idSpin = 3139, .idUnit = 3140},
     .idEmail = 3142, .idText = 3141, .idRepeat = 3143,
     .repeat = {.pLimits = &kRepeatDays, .idField = 3144, .idSpin = 3145, .idUnit = 3146},
     .idLastLabel = 3147, .idLastTriggered = 3148, .idReset = 3149, .idApply = 3150, .idBand = 3135, .idPanel = 3134,
     .settingsRead = ReadOf<CMD_RAFA>(), .settingsWrite = WriteOf<CMD_WAFA>(),
     .triggeredRead = ReadOf<CMD_RAFAS>(), .resetWrite = WriteOf<CMD_WAFAS>()},
};

// Where a row has no such value it keeps the room of one, so that its boxes
// and buttons line up with the other rows'.
Node NoValue()
{
    // A widget built from the same kinds of controls as a real value, with id 0, so that the page
    // cannot reach them by id.
    return Custom(0, [](QWidget* pParent) {
        auto* p = new QWidget(pParent);
        // Five characters and a minimum label width of 50, the same as ValueNode, so that the
        // placeholder takes the same width.
        Build(p, Row{Edit(0).Chars(5), Spin(0), Label(0, QString()).MinWidth(50)});
        p->layout()->setContentsMargins(0, 0, 0, 0);
        // Only the direct children are hidden. The container itself stays visible, so the layout
        // still gives it room.
        for (QWidget* pChild : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QSizePolicy policy = pChild->sizePolicy();
            // Without this a hidden child gives up its space and the row's later columns shift
            // left.
            policy.setRetainSizeWhenHidden(true);
            pChild->setSizePolicy(policy);
            pChild->hide();
        }
        return p;
    });
}

// Returns the placeholder for a value with no entry. Otherwise it builds field, spin and unit
// label, with the spin starting at the initial range and the limits' step.
Node ValueNode(const SAlertValueSpec& value)
{
    const SAlertLimits& limits = *value.pLimits;
    if (limits.entry == AlertEntry::None)
        return NoValue();
    Node field = Edit(value.idField).Chars(5);
    Node spin = Spin(value.idSpin).Range(limits.initial.nLower, limits.initial.nUpper).Step(limits.nStep);
    // A Time spin gets no integer buddy. The field's text is written by SetTimeField from the
    // arrow handler installed in Setup, so the field can show the time in its own format.
    if (limits.entry == AlertEntry::Time) {
        spin.NoBuddyInt();
    } else {
        // An integer field takes digits only, and the spin, as its buddy, keeps the number shown
        // in step with its arrows.
        field.Number();
        spin.Buddy(value.idField);
        if (limits.nChars > 0)
            field.Limit(limits.nChars);
    }
    return Row{field, spin, Label(value.idUnit, QString::fromUtf16(limits.pszUnit)).MinWidth(50), Stretch()};
}

} // namespace

// Each of these spans views a static table, so it stays valid for the whole run of the program.
std::span<const SAlertRowSpec> AlertRowsBase()
{
    return kBaseRows;
}

std::span<const SAlertRowSpec> AlertRowsYilH()
{
    return kYilHRows;
}

std::span<const SAlertRowSpec> AlertRowsPov()
{
    return kPovRows;
}

// Maps a read command to its slot in the record by offset. This relies on the commands in each
// range being consecutive and in the same order as the slots, so CMD_RALO lands three slots after
// CMD_RAHI only if three commands lie between. Any command outside every range gives nullptr.
const SPovYilValue* AlertSlot(const Elements::SPovYilAlertsData& alerts, int nReadCmd)
{
    // The record keeps its slots in this order of read commands.
    if (nReadCmd >= CMD_RAHI && nReadCmd <= CMD_RALO)
        return alerts.pTempAlerts[nReadCmd - CMD_RAHI].get();
    if (nReadCmd >= CMD_RAHIS && nReadCmd <= CMD_RALOS)
        return alerts.pTempTriggered[nReadCmd - CMD_RAHIS].get();
    if (nReadCmd >= CMD_RAHH && nReadCmd <= CMD_RALT)
        return alerts.pSensorAlerts[nReadCmd - CMD_RAHH].get();
    if (nReadCmd >= CMD_RAHP && nReadCmd <= CMD_RAFA)
        return alerts.pMaintenanceAlerts[nReadCmd - CMD_RAHP].get();
    if (nReadCmd >= CMD_RAL1I && nReadCmd <= CMD_RAL2I)
        return alerts.pLedAlerts[nReadCmd - CMD_RAL1I].get();
    if (nReadCmd >= CMD_RAHHS && nReadCmd <= CMD_RALTS)
        return alerts.pOtherTriggered[nReadCmd - CMD_RAHHS].get();
    // The triggered statuses share one array: those before index 8 come from the first range, the
    // two LED statuses take 8 and 9, so CMD_RAL2IS is slot 9, and the maintenance statuses start
    // at 10.
    if (nReadCmd >= CMD_RAL1IS && nReadCmd <= CMD_RAL2IS)
        return alerts.pOtherTriggered[8 + nReadCmd - CMD_RAL1IS].get();
    if (nReadCmd >= CMD_RAHPS && nReadCmd <= CMD_RAFAS)
        return alerts.pOtherTriggered[10 + nReadCmd - CMD_RAHPS].get();
    return nullptr;
}

// Two grid rows. The top one holds recipient, threshold, the three checks and the repeat value in
// columns 0 to 5. The lower one holds the label, the time spanning columns 1 to 3, a gap and the
// buttons in column 5.
Node CPovYilAlertRow::Layout() const
{
    const SAlertRowSpec& s = m_spec;
    Grid values;
    values.Row({Combo(s.idRecipient).Width(100), ValueNode(s.threshold), Check(s.idEmail, QStringLiteral("email")),
                Check(s.idText, QStringLiteral("text")), Check(s.idRepeat, QStringLiteral("Repeat")),
                ValueNode(s.repeat)});
    values.Row({Label(s.idLastLabel, QStringLiteral("Last Triggered:")),
                Label(s.idLastTriggered, QStringLiteral("--")).Span(3), Empty(),
                Row{Button(s.idReset, QStringLiteral("Reset")), Button(s.idApply, QStringLiteral("Apply"))}});
    // Column 5 holds the repeat value and the buttons, and it takes the spare width so that the
    // earlier columns keep their size.
    values.ColumnStretch(5, 1);
    // The caption sits at a fixed width of 140 beside a panel with factor 1, so every row's
    // controls start at the same place.
    return plat::ui::Box(s.idBand, QString(),
                         Row{Label(s.idCaption, QString::fromUtf16(s.pszCaption)).Width(140),
                             plat::ui::Box(s.idPanel, QString(), values).Factor(1)});
}

QLineEdit* CPovYilAlertRow::Edit(int nID) const
{
    // Null when the control is missing or is not a QLineEdit.
    return qobject_cast<QLineEdit*>(m_page.GetDlgItem(nID));
}

plat::CSpinButtonCtrl* CPovYilAlertRow::SpinCtrl(int nID) const
{
    // Null when the control is missing or is not a spin control; the callers here use the result
    // without checking it.
    return dynamic_cast<plat::CSpinButtonCtrl*>(m_page.GetDlgItem(nID));
}

// The handlers keep this row and writes, so both must outlive the controls that call them.
void CPovYilAlertRow::Setup(ControlMap& controls, CPovYilPageWrites& writes)
{
    const SAlertRowSpec& s = m_spec;
    FillRecipientCombo(m_page.GetDlgItem(s.idRecipient));
    for (const SAlertValueSpec* pValue : {&s.threshold, &s.repeat}) {
        if (pValue->pLimits->entry == AlertEntry::Integer) {
            // Degrees before the scale is known have no range: the arrows stay put.
            controls.OnDeltaPos(pValue->idSpin, [this, pValue](int, int, int) {
                int nLower = 0;
                int nUpper = 0;
                SpinCtrl(pValue->idSpin)->GetRange(nLower, nUpper);
                return nLower == nUpper;
            });
        }
        if (pValue->pLimits->entry != AlertEntry::Time)
            continue;
        // Only Time values get here; Integer and None values were skipped by the continue just
        // before.
        povyiltime::SetupTimeField(Edit(pValue->idField), 1);
        // The arrows move the minutes and the field shows them; a move
        // outside the range is refused and changes nothing.
        controls.OnDeltaPos(pValue->idSpin, [this, pValue](int, int nPos, int nDelta) {
            // The target is the current minutes plus the arrow's delta. A nonzero result from
            // SetTimeField holds the arrows where they are.
            return povyiltime::SetTimeField(Edit(pValue->idField), SpinCtrl(pValue->idSpin), nPos + nDelta, true) != 0;
        });
    }
    // Apply and Reset run on the buttons; each needs the agent and sends nothing without one.
    controls.OnClicked(s.idApply, [this, &writes] { Apply(writes); });
    controls.OnClicked(s.idReset, [this, &writes] { Reset(writes); });
}

// Back to the empty state: the recipient is set to entry 0, fields and last-triggered time are
// blanked, and every check is cleared.
void CPovYilAlertRow::Clear()
{
    const SAlertRowSpec& s = m_spec;
    plat::SetCurSel(m_page.GetDlgItem(s.idRecipient), 0);
    for (const SAlertValueSpec* pValue : {&s.threshold, &s.repeat}) {
        const SAlertLimits& limits = *pValue->pLimits;
        if (limits.entry == AlertEntry::None)
            continue;
        m_page.SetDlgItemText(pValue->idField, QString());
        // Degree and filter values go back to their initial range, so their arrows stop again
        // until SetRanges gives them a range.
        if (limits.bResetOnClear)
            SpinCtrl(pValue->idSpin)->SetRange(limits.initial.nLower, limits.initial.nUpper);
    }
    for (int nID : {s.idEmail, s.idText, s.idRepeat})
        m_page.CheckDlgButton(nID, plat::BST_UNCHECKED);
    m_page.SetDlgItemText(s.idLastTriggered, QString());
}

// Scale 1 chooses Celsius and 2 chooses Fahrenheit. For any other scale a scaled value keeps
// whatever range it had, while an unscaled value always takes its fixed range.
void CPovYilAlertRow::SetRanges(int nScale)
{
    for (const SAlertValueSpec* pValue : {&m_spec.threshold, &m_spec.repeat}) {
        const SAlertLimits& limits = *pValue->pLimits;
        if (limits.entry == AlertEntry::None)
            continue;
        const SAlertRange* pRange = &limits.celsius;
        if (limits.bScaled) {
            if (nScale != 1 && nScale != 2)
                continue;
            // For example, the low temperature limit on scale 2 gets 0 to 60, and on scale 1 gets
            // -18 to 16.
            pRange = nScale == 2 ? &limits.fahrenheit : &limits.celsius;
        }
        plat::CSpinButtonCtrl* pSpin = SpinCtrl(pValue->idSpin);
        pSpin->SetRange(pRange->nLower, pRange->nUpper);
        pSpin->SetStep(limits.nStep);
        // Repaints the spin so that its new range shows at once.
        pSpin->update();
    }
}

const Elements::SPovYilAlertsData* CPovYilAlertRow::Record() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Null when there is no document or no alert record for this page's element.
    return pDoc ? pDoc->GetPovYilAlertsData(m_page.dwID) : nullptr;
}

// Shows an integer as a number and a time through SetTimeField. The final false differs from the
// arrow handler's true. A value with no entry shows nothing.
void CPovYilAlertRow::ShowValue(const SAlertValueSpec& value, int nStored)
{
    switch (value.pLimits->entry) {
    case AlertEntry::Integer: m_page.SetDlgItemInt(value.idField, nStored); break;
    case AlertEntry::Time: povyiltime::SetTimeField(Edit(value.idField), SpinCtrl(value.idSpin), nStored, false); break;
    case AlertEntry::None: break;
    }
}

// A value with no entry reads as 0, which Apply sends as it is.
int CPovYilAlertRow::ReadValue(const SAlertValueSpec& value) const
{
    switch (value.pLimits->entry) {
    case AlertEntry::Integer: return m_page.GetDlgItemInt(value.idField);
    case AlertEntry::Time: return povyiltime::GetTimeField(Edit(value.idField));
    case AlertEntry::None: break;
    }
    return 0;
}

// Nothing changes when the record or its slot is missing, or when the slot holds neither kind of
// settings. An LED record carries no threshold, so the threshold field is left as it was.
void CPovYilAlertRow::ShowSettings()
{
    const Elements::SPovYilAlertsData* pRecord = Record();
    const SPovYilValue* pStored = pRecord ? AlertSlot(*pRecord, m_spec.settingsRead.nCmd) : nullptr;
    if (!pStored)
        return;
    int nRecipient = 0;
    uint8_t flags[3] = {};
    int nRepeatInterval = 0;
    if (const auto* pLed = dynamic_cast<const SPovYilLedAlertSettings*>(pStored)) {
        nRecipient = pLed->nRecipient;
        flags[0] = pLed->bEmail;
        flags[1] = pLed->bTextMessage;
        flags[2] = pLed->bRepeat;
        nRepeatInterval = pLed->nRepeatInterval;
    } else if (const auto* pSettings = dynamic_cast<const SPovYilAlertSettings*>(pStored)) {
        nRecipient = pSettings->nRecipient;
        flags[0] = pSettings->bEmail;
        flags[1] = pSettings->bTextMessage;
        flags[2] = pSettings->bRepeat;
        nRepeatInterval = pSettings->nRepeatInterval;
        ShowValue(m_spec.threshold, pSettings->nThreshold);
    } else {
        return;
    }
    // The entry that begins with the recipient's name; the search starts at
    // the second entry and wraps round to "Disabled".
    if (auto* pCombo = qobject_cast<QComboBox*>(m_page.GetDlgItem(m_spec.idRecipient))) {
        const QString strName = RecipientToText(nRecipient);
        // With an empty combo the loop never runs, so there is no modulo by zero. With four
        // entries it tries 1, 2, 3 and then 0.
        for (int k = 1; k <= pCombo->count(); ++k) {
            const int i = k % pCombo->count();
            if (pCombo->itemText(i).startsWith(strName, Qt::CaseInsensitive)) {
                plat::SetCurSel(pCombo, i);
                break;
            }
        }
    }
    // The three flags were copied in the same order as these three boxes.
    const int ids[] = {m_spec.idEmail, m_spec.idText, m_spec.idRepeat};
    for (int i = 0; i < 3; ++i)
        m_page.CheckDlgButton(ids[i], flags[i] ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    ShowValue(m_spec.repeat, nRepeatInterval);
}

// Nothing changes unless the slot holds a date and time.
void CPovYilAlertRow::ShowLastTriggered()
{
    const Elements::SPovYilAlertsData* pRecord = Record();
    const auto* pTime = pRecord ? dynamic_cast<const SPovYilDateTime*>(AlertSlot(*pRecord, m_spec.triggeredRead.nCmd))
                                : nullptr;
    if (!pTime)
        return;
    // A time the thermostat marks as not valid: it never triggered.
    m_page.SetDlgItemText(m_spec.idLastTriggered, pTime->dtValue.GetStatus() != plat::COleDateTime::valid
                                                      ? QString()
                                                      : FormatOleDateTime(pTime->dtValue.m_dt));
}

void CPovYilAlertRow::ReadSettings()
{
    // Only asks. The answer arrives in OnCommandComplete, which shows it from the document's
    // record, and nothing is asked when there is no agent.
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.settingsRead.fn(*pAgent, m_page.dwID);
}

void CPovYilAlertRow::ReadLastTriggered()
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.triggeredRead.fn(*pAgent, m_page.dwID);
}

// The caption taken from a named sensor or lamp. It is empty when there is no document, the name's
// line has not been read yet, or the row borrows no name, so the caption keeps its fixed text.
std::optional<QString> BorrowedCaption(const CRightViewPOVYIL& page, AlertCaption caption, int nName,
                                       const char16_t* pszPrefix)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return std::nullopt;
    if (caption == AlertCaption::RemoteName) {
        const Elements::SPovYilRemoteData* pRemote =
            pDoc->GetPovYilRemoteData(pDoc->GetChild(page.GetThermostatId(), ET_POVYIL_REMOTE));
        // Auxiliary sensors 1 to 3 are the names' lines 3 to 5.
        if (!pRemote || !pRemote->pNames || nName < 4 || nName > 6 || !pRemote->pNames->IsLineRead(nName - 1))
            return std::nullopt;
        return QString::fromUtf16(pszPrefix) + pRemote->pNames->Name(nName - 1);
    }
    if (caption == AlertCaption::LedName) {
        const Elements::SPovYilConfigBasicData* pBasic = page.GetConfigBasicData();
        if (!pBasic || !pBasic->pLedNames || !pBasic->pLedNames->IsLineRead(nName == 1 ? 0 : 1))
            return std::nullopt;
        return (nName == 1 ? pBasic->pLedNames->strGreen1 : pBasic->pLedNames->strYellow1) + QStringLiteral(" LED Input");
    }
    return std::nullopt;
}

void CPovYilAlertRow::ShowCaption()
{
    // The caption changes only when a name was found, so a row keeps its last caption until the
    // name is read.
    if (const auto caption = BorrowedCaption(m_page, m_spec.caption, m_spec.nName, m_spec.pszPrefix))
        m_page.SetDlgItemText(m_spec.idCaption, *caption);
}

// Returns true for any of this row's four commands, failed or not, and false for every other
// command. Only a result of 1 shows anything.
bool CPovYilAlertRow::OnCommandComplete(const SCommandResult& result)
{
    const bool bOk = result.nResult == 1;
    if (result.nCmd == m_spec.settingsRead.nCmd) {
        if (bOk)
            ShowSettings();
    } else if (result.nCmd == m_spec.triggeredRead.nCmd) {
        if (bOk)
            ShowLastTriggered();
    } else if (result.nCmd == m_spec.settingsWrite.nCmd || result.nCmd == m_spec.resetWrite.nCmd) {
        // The fields already show what was written; a refusal was told as it
        // was answered.
    } else {
        return false;
    }
    return true;
}

// Builds the record from what the fields hold now. Nothing is sent without an agent.
void CPovYilAlertRow::Apply(CPovYilPageWrites& writes)
{
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (!pAgent)
        return;
    const SAlertRowSpec& s = m_spec;
    const int nRecipient = TextToRecipient(m_page.GetDlgItemText(s.idRecipient));
    const uint8_t bEmail = m_page.IsDlgButtonChecked(s.idEmail) == plat::BST_CHECKED ? 1 : 0;
    const uint8_t bText = m_page.IsDlgButtonChecked(s.idText) == plat::BST_CHECKED ? 1 : 0;
    const uint8_t bRepeat = m_page.IsDlgButtonChecked(s.idRepeat) == plat::BST_CHECKED ? 1 : 0;
    // The thermostat takes what the fields hold; the ranges limit the arrows only.
    std::unique_ptr<SPovYilValue> pRecord;
    // An LED row sends settings without a threshold.
    if (s.bLed) {
        auto pLed = std::make_unique<SPovYilLedAlertSettings>();
        pLed->nRecipient = nRecipient;
        pLed->bEmail = bEmail;
        pLed->bTextMessage = bText;
        pLed->bRepeat = bRepeat;
        pLed->nRepeatInterval = ReadValue(s.repeat);
        pRecord = std::move(pLed);
    } else {
        auto pSettings = std::make_unique<SPovYilAlertSettings>();
        pSettings->nRecipient = nRecipient;
        pSettings->nThreshold = ReadValue(s.threshold);
        pSettings->bEmail = bEmail;
        pSettings->bTextMessage = bText;
        pSettings->bRepeat = bRepeat;
        pSettings->nRepeatInterval = ReadValue(s.repeat);
        pRecord = std::move(pSettings);
    }
    // The controls that go along with the write: the recipient, the three checks, and field and
    // spin of each value that has an entry.
    std::vector<int> carried{s.idRecipient, s.idEmail, s.idText, s.idRepeat};
    for (const SAlertValueSpec* pValue : {&s.threshold, &s.repeat})
        if (pValue->pLimits->entry != AlertEntry::None)
            carried.insert(carried.end(), {pValue->idField, pValue->idSpin});
    // Sent is given the write's result, the form, the carried controls and the message to show on
    // a refusal.
    writes.Sent(s.settingsWrite.fn(*pAgent, m_page.dwID, pRecord), m_page.GetFormRoot(), carried,
                QStringLiteral("Unable to write alert settings."));
}

void CPovYilAlertRow::Reset(CPovYilPageWrites& writes)
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent()) {
        // A reset write carries the text "RESET".
        std::unique_ptr<SPovYilValue> pText = std::make_unique<SPovYilText>();
        static_cast<SPovYilText&>(*pText).strText = QStringLiteral("RESET");
        writes.Sent(m_spec.resetWrite.fn(*pAgent, m_page.dwID, pText), QStringLiteral("Unable to reset alert status."));
    }
    // Blank whether or not the reset went out, then asked again.
    m_page.SetDlgItemText(m_spec.idLastTriggered, QString());
    // Rereading fills the blanked time again from the thermostat's answer, once OnCommandComplete
    // sees it succeed.
    ReadLastTriggered();
}
