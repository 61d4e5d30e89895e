#pragma once
// A stand-in IP thermostat: what it answers to each command line, with no
// socket attached. Written from the protocol description alone; it shares no
// code or header with the program's command set.
#include <map>
#include <string>
#include <vector>

namespace sim {

// One value of a command: the register it is kept in and how a written word
// becomes the word a read returns.
//   reg:   register name; "name?" marks an optional last field that a read
//          leaves out while it is empty; "~name" a letter field that a write
//          may leave out altogether (with its comma): when a write has fewer
//          fields than the row, such a field takes the next one only when it
//          is one of its codec's letters; "-" a written field that is dropped.
//   codec: nullptr keeps the word; "yy" turns a four-digit year date
//          (2024-03-05) into the two-digit form the reads return (24-03-05);
//          "h:mm" turns minutes into hours and minutes (90 -> 1:30);
//          "A=AUTO|C=COOL" maps words, others pass unchanged.
// A write may carry empty fields beyond the row's count (an empty date pair
// written as ",,"); they are ignored.
struct PovYilField
{
    const char* reg;
    const char* codec = nullptr;
};

// Addressing put between mnemonic and module number.
enum class PovYilIndex
{
    None,      // RAS1
    PeriodDay, // R1TU1, WR2MO1D...: a number and a day code
    EventPart, // RMCA07E1: two digits and the row's part letter
};

enum class PovYilAction
{
    Store,      // reads return the registers, writes store into them
    Login,      // hashed login: user, base64 of SHA-256 of "user:password"
    LoginPlain, // older firmware: user, password in the clear
    Reboot,     // the thermostat restarts: no answer, the connection drops
};

// One command form the thermostat knows. Built with the helpers below.
struct PovYilRow
{
    std::string mnemonic;
    bool write = false;
    PovYilIndex index = PovYilIndex::None;
    char part = 0;
    std::vector<PovYilField> fields;
    // Writes: the answer. "OK" when empty; "=" the line, a colon and the stored
    // value (an echo); "^" the first stored value in capitals; else the word.
    std::string ack;
    PovYilAction action = PovYilAction::Store;

    PovYilRow& Ack(std::string word) { ack = std::move(word); return *this; }
    PovYilRow& Index(PovYilIndex i, char p = 0) { index = i; part = p; return *this; }
    PovYilRow& Do(PovYilAction a) { action = a; return *this; }
};

PovYilRow Read(std::string mnemonic, std::vector<PovYilField> fields);
PovYilRow Write(std::string mnemonic, std::vector<PovYilField> fields);

// Codecs shared by several rows.
extern const char* const kModeLetters; // A C H E O -> AUTO COOL HEAT EHEAT OFF
extern const char* const kFanLetters;  // A O -> AUTO ON
extern const char* const kYear2;       // "yy"
extern const char* const kHoursMinutes; // "h:mm"

// What goes back for one received line.
struct PovYilResponse
{
    std::vector<std::string> before; // unsolicited lines sent at once
    std::vector<std::string> lines;  // the answer
    int delayMs = 0;                 // the answer waits this long
    bool close = false;              // the connection drops after the answer
};

// A fault applied to the next lines of one mnemonic ("" = any line).
struct PovYilFault
{
    enum Kind
    {
        Silence,     // no answer at all
        Word,        // answer text instead (an error word, for example)
        NoEcho,      // a read answers its value without repeating the line
        Fields,      // a read answers exactly n comma fields (cut or padded with 0)
        Close,       // no answer, the connection drops
        Late,        // the answer comes n ms later
        Unsolicited, // text is sent just before the answer
    };
    Kind kind;
    std::string text;
    int n = 0;

    static PovYilFault MakeSilence() { return {Silence, {}, 0}; }
    static PovYilFault MakeWord(std::string w) { return {Word, std::move(w), 0}; }
    static PovYilFault MakeNoEcho() { return {NoEcho, {}, 0}; }
    static PovYilFault MakeFields(int count) { return {Fields, {}, count}; }
    static PovYilFault MakeClose() { return {Close, {}, 0}; }
    static PovYilFault MakeLate(int ms) { return {Late, {}, ms}; }
    static PovYilFault MakeUnsolicited(std::string t) { return {Unsolicited, std::move(t), 0}; }
};

// The thermostat's behaviour: recognises a line, keeps registers, answers.
// Not thread-safe; the server guards it.
class PovYilThermostat
{
public:
    // Starts with the rows and register defaults of PovYilCommandTable.cpp.
    PovYilThermostat();

    PovYilResponse OnLine(const std::string& line);

    // Registers. Indexed registers are named "reg@index" (sch.cool@1TU, cal.name@07).
    std::string Get(const std::string& key) const;
    void Set(const std::string& key, std::string value);

    // Login credentials and answers.
    void SetCredentials(std::string user, std::string password);
    void SetLoginReply(std::string accepted) { Set("login.reply", std::move(accepted)); }
    // Firmware that lacks a command answers "BAD COMMAND" to it.
    void Forget(const std::string& mnemonic);

    void Inject(const std::string& mnemonic, PovYilFault fault, int times = 1); // times < 0: always
    // Back to power-on: registers, faults, forgotten commands and journal
    // cleared (the credentials stay).
    void Reset();
    void ClearFaults() { m_faults.clear(); }

    // Text between an echoed line and its value.
    void SetEchoSeparator(std::string sep) { m_echoSep = std::move(sep); }

    // Every line received, in order.
    const std::vector<std::string>& Journal() const { return m_journal; }
    void ClearJournal() { m_journal.clear(); }
    int Reboots() const { return m_reboots; }
    // How the last login was made: 0 none accepted, 1 hashed, 2 plain.
    int LoginForm() const { return m_loginForm; }

    // Adds rows and register defaults (used by the table and by tests).
    void AddRow(PovYilRow row);
    void AddDefault(const std::string& reg, std::string value);

    // The recogniser, exposed for tests: the row a line matches (null when
    // none), with the index text and the data of a write.
    struct Frame
    {
        const PovYilRow* row = nullptr;
        std::string index;
        std::string module;
        std::string data;
    };
    Frame Recognise(const std::string& line) const;

private:
    struct ActiveFault
    {
        std::string mnemonic;
        PovYilFault fault;
        int times;
    };

    std::string ReadValue(const Frame& f) const;
    std::string StoreWrite(const Frame& f, bool& ok);
    std::string Key(const PovYilField& field, const Frame& f) const;
    std::string Login(const Frame& f, bool hashed);

    std::vector<PovYilRow> m_rows; // longest mnemonic first
    std::map<std::string, std::string> m_defaults;
    std::map<std::string, std::string> m_regs;
    std::vector<std::string> m_forgotten;
    std::vector<ActiveFault> m_faults;
    std::vector<std::string> m_journal;
    std::string m_echoSep = ": ";
    std::string m_user = "admin";
    std::string m_password = "admin";
    int m_reboots = 0;
    int m_loginForm = 0;
};

// The rows and defaults of the thermostat's command set.
void AddPovYilCommandTable(PovYilThermostat& t);

} // namespace sim
