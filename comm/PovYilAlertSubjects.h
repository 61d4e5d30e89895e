#pragma once
// The alert subjects as data (comm/PovYilAlertSubjects.inc): what each
// alert command id addresses.

namespace dax {

enum class AlertVariant
{
    Standard,
    RunTime,
    PlainRepeat2,
    PlainRepeat,
    LedInput,
};

// The six kinds of alert command.
enum class AlertKind
{
    SettingsRead,
    TriggerRead,
    SettingsWrite,
    Reset,
    DelayRead,
    DelayWrite,
};

struct AlertSubject
{
    const char16_t* code;
    AlertVariant variant;
    int nIds[6]; // by AlertKind; 0 where the subject has no such command
};

// Every subject, in the order of the table.
const AlertSubject* AlertSubjects(int& nCount);
// The subject and kind of an alert command id; false for any other id.
bool FindAlertCommand(int nId, const AlertSubject*& subject, AlertKind& kind);

} // namespace dax
