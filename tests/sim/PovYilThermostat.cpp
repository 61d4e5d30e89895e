/*
 * Simulates the thermostat's line protocol: each line is stripped, journaled and matched against
 * the command rows, then answered from a register map. Rows are kept longest mnemonic first, so
 * Recognise takes the longest mnemonic whose whole line shape parses; it yields the row, the index
 * text, the module number and the write data. Reads join each field's register value, falling back
 * to defaults. Writes split the data across the fields, encode each word and store it. Injected
 * faults, kept per mnemonic with a use count, are checked first and can silence, replace, delay or
 * close the answer.
 */
#include "sim/PovYilThermostat.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <cctype>

namespace sim {

// Letter codecs list letter=word pairs separated by '|'; Encode and IsCodecKey split them the same
// way.
const char* const kModeLetters = "A=AUTO|C=COOL|H=HEAT|E=EHEAT|O=OFF";
const char* const kFanLetters = "A=AUTO|O=ON";
const char* const kYear2 = "yy";
const char* const kHoursMinutes = "h:mm";

// Rows start as reads with no index, no ack and the Store action; Write only sets the write flag.
PovYilRow Read(std::string mnemonic, std::vector<PovYilField> fields)
{
    PovYilRow r;
    r.mnemonic = std::move(mnemonic);
    r.fields = std::move(fields);
    return r;
}

PovYilRow Write(std::string mnemonic, std::vector<PovYilField> fields)
{
    PovYilRow r = Read(std::move(mnemonic), std::move(fields));
    r.write = true;
    return r;
}

namespace {

// Always returns at least one piece: an empty string gives one empty piece, and "a,,b" gives a, an
// empty piece, then b.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += ',';
        out += parts[i];
    }
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A null or empty codec keeps the word, and so does a letter codec that does not know the word.
std::string Encode(const char* codec, const std::string& word)
{
    if (!codec || !*codec)
        return word;
    if (std::string(codec) == kYear2) {
        // 2024-03-05 -> 24-03-05; anything else is kept.
        if (word.size() == 10 && word[4] == '-' && IsDigit(word[0]) && IsDigit(word[3]))
            return word.substr(2);
        return word;
    }
    if (std::string(codec) == kHoursMinutes) {
        // Only an all-digit word is converted: 90 gives 1 and 30, so 1:30, and 65 pads its minutes
        // to 1:05.
        if (word.empty() || !std::all_of(word.begin(), word.end(), IsDigit))
            return word;
        int minutes = std::stoi(word);
        std::string mm = std::to_string(minutes % 60);
        return std::to_string(minutes / 60) + ":" + (mm.size() < 2 ? "0" : "") + mm;
    }
    for (const std::string& pair : Split(codec, '|')) {
        auto eq = pair.find('=');
        if (eq != std::string::npos && pair.substr(0, eq) == word)
            return pair.substr(eq + 1);
    }
    return word;
}

// Strips a trailing '?' and then a leading '~', so the field markers never become part of the
// register key.
std::string BaseName(const char* reg)
{
    std::string r = reg;
    if (!r.empty() && r.back() == '?')
        r.pop_back();
    if (!r.empty() && r.front() == '~')
        r.erase(0, 1);
    return r;
}

// Only the first character is checked, so "~name?" also counts as omissible.
bool Omissible(const PovYilField& field)
{
    return field.reg[0] == '~';
}

// A letter the field's codec knows ("A" of "A=AUTO|C=COOL").
bool IsCodecKey(const char* codec, const std::string& word)
{
    if (!codec)
        return false;
    for (const std::string& pair : Split(codec, '|')) {
        auto eq = pair.find('=');
        if (eq != std::string::npos && pair.substr(0, eq) == word)
            return true;
    }
    return false;
}

// The '?' marker only affects how ReadValue trims an empty last field.
bool Optional(const char* reg)
{
    std::string r = reg;
    return !r.empty() && r.back() == '?';
}

// The day codes a PeriodDay index accepts; any other two letters make Recognise reject the row.
const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

} // namespace

// Nothing can be matched or read from defaults until the command table has added its rows.
PovYilThermostat::PovYilThermostat()
{
    AddPovYilCommandTable(*this);
}

void PovYilThermostat::AddRow(PovYilRow row)
{
    // Longest mnemonic first, so WMLS is tried before WML and RAHID before RAHI.
    auto pos = std::find_if(m_rows.begin(), m_rows.end(), [&](const PovYilRow& r) {
        return r.mnemonic.size() < row.mnemonic.size();
    });
    // Inserting before the first shorter row keeps rows of equal length in the order they were
    // added.
    m_rows.insert(pos, std::move(row));
}

void PovYilThermostat::AddDefault(const std::string& reg, std::string value)
{
    // Defaults are not cleared by Reset, unlike m_regs, so they survive a return to power-on.
    m_defaults[reg] = std::move(value);
}

// Looks up a set register first, then a default for the full key, then a default for the part
// before '@'. So "sch.cool@1TU" falls back to the "sch.cool" default, and an unknown key reads as
// empty.
std::string PovYilThermostat::Get(const std::string& key) const
{
    if (auto it = m_regs.find(key); it != m_regs.end())
        return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end())
        return it->second;
    auto at = key.find('@');
    if (at != std::string::npos) {
        if (auto it = m_defaults.find(key.substr(0, at)); it != m_defaults.end())
            return it->second;
    }
    return {};
}

void PovYilThermostat::Set(const std::string& key, std::string value)
{
    m_regs[key] = std::move(value);
}

void PovYilThermostat::SetCredentials(std::string user, std::string password)
{
    m_user = std::move(user);
    m_password = std::move(password);
}

void PovYilThermostat::Forget(const std::string& mnemonic)
{
    // Forgotten mnemonics are checked only after Recognise, so a shorter row never gets a chance
    // at the line; OnLine answers it as unknown.
    m_forgotten.push_back(mnemonic);
}

void PovYilThermostat::Inject(const std::string& mnemonic, PovYilFault fault, int times)
{
    m_faults.push_back({mnemonic, std::move(fault), times});
}

// m_reboots and m_loginForm are not reset here.
void PovYilThermostat::Reset()
{
    m_regs.clear();
    m_faults.clear();
    m_forgotten.clear();
    m_journal.clear();
    m_echoSep = ": ";
}

// Tries the rows in length order and returns the first whose whole shape matches: the mnemonic
// prefix, an optional index, a non-empty module number, then either the end of the line (read) or
// 'D' and data (write). For example, "R1TU1" on a PeriodDay row "R" gives index "1TU" and module
// "1".
PovYilThermostat::Frame PovYilThermostat::Recognise(const std::string& line) const
{
    for (const PovYilRow& row : m_rows) {
        if (line.compare(0, row.mnemonic.size(), row.mnemonic) != 0)
            continue;
        size_t p = row.mnemonic.size();
        Frame f;
        f.row = &row;
        if (row.index == PovYilIndex::PeriodDay) {
            size_t start = p;
            while (p < line.size() && IsDigit(line[p]))
                ++p;
            // At least one digit must come before the day code, with two characters left for the
            // code.
            if (p == start || p + 2 > line.size())
                continue;
            std::string day = line.substr(p, 2);
            if (std::find(std::begin(kDays), std::end(kDays), day) == std::end(kDays))
                continue;
            p += 2;
            f.index = line.substr(start, p - start);
        } else if (row.index == PovYilIndex::EventPart) {
            // Takes exactly two digits and then the row's part letter: "RMCA07E1" with part 'E'
            // gives index "07" and module "1".
            if (p + 3 > line.size() || !IsDigit(line[p]) || !IsDigit(line[p + 1]) || line[p + 2] != row.part)
                continue;
            f.index = line.substr(p, 2);
            p += 3;
        }
        size_t start = p;
        while (p < line.size() && IsDigit(line[p]))
            ++p;
        // A missing module number rejects only this row; shorter mnemonics are still tried.
        if (p == start)
            continue;
        f.module = line.substr(start, p - start);
        if (row.write) {
            if (p >= line.size() || line[p] != 'D')
                continue;
            // Everything after 'D' is data, commas included, and it may be empty.
            f.data = line.substr(p + 1);
        } else if (p != line.size()) {
            continue;
        }
        return f;
    }
    // No row matched, so row stays null.
    return {};
}

// Indexed rows store per index, so writes to "1TU" and "2MO" never share a register.
std::string PovYilThermostat::Key(const PovYilField& field, const Frame& f) const
{
    std::string key = BaseName(field.reg);
    if (f.row->index != PovYilIndex::None)
        key += "@" + f.index;
    return key;
}

// Only an empty last field marked '?' is dropped; an empty middle field still leaves its comma, as
// in "20,,5".
std::string PovYilThermostat::ReadValue(const Frame& f) const
{
    std::vector<std::string> parts;
    const auto& fields = f.row->fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string v = Get(Key(fields[i], f));
        if (v.empty() && Optional(fields[i].reg) && i + 1 == fields.size())
            break;
        parts.push_back(v);
    }
    return Join(parts);
}

// Sets ok false and stores nothing when the parts cannot be matched one to one with the fields.
std::string PovYilThermostat::StoreWrite(const Frame& f, bool& ok)
{
    const auto& fields = f.row->fields;
    // A single-field row takes the whole data, commas and all.
    std::vector<std::string> parts = fields.size() == 1 ? std::vector<std::string>{f.data} : Split(f.data, ',');
    // A row with no fields accepts any data and stores nothing.
    if (fields.empty())
        parts.clear();
    // Trailing empty parts beyond the field count are dropped: with two fields, "a,b,," becomes a
    // and b.
    while (parts.size() > fields.size() && parts.back().empty())
        parts.pop_back();
    // Which part each field takes: letter fields left out give their place up.
    std::vector<int> take(fields.size(), -1);
    size_t missing = parts.size() < fields.size() ? fields.size() - parts.size() : 0;
    size_t j = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Example with fields "~mode" (letter codec), x and y. Data "20,22" gives missing 1; "20"
        // is not a letter, so mode is skipped, x takes 20 and y takes 22. Data "C,20" instead
        // gives C to mode and 20 to x, leaves y with no part, and fails because missing stays 1.
        if (missing > 0 && Omissible(fields[i]) && !(j < parts.size() && IsCodecKey(fields[i].codec, parts[j]))) {
            --missing;
            continue;
        }
        if (j < parts.size())
            take[i] = int(j++);
    }
    ok = j == parts.size() && missing == 0;
    if (!ok)
        return {};
    std::vector<std::string> stored;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A "-" field uses up its part without storing it; fields that were skipped keep their old
        // values.
        if (std::string(fields[i].reg) == "-" || take[i] < 0)
            continue;
        std::string v = Encode(fields[i].codec, parts[size_t(take[i])]);
        Set(Key(fields[i], f), v);
        stored.push_back(v);
    }
    return Join(stored);
}

// Data is "user,secret", and without a comma the secret is empty. The user matches
// case-insensitively; the hashed form expects base64 of SHA-256 over the lowercased user, a colon
// and the password.
std::string PovYilThermostat::Login(const Frame& f, bool hashed)
{
    auto comma = f.data.find(',');
    std::string user = f.data.substr(0, comma);
    std::string secret = comma == std::string::npos ? std::string() : f.data.substr(comma + 1);
    bool ok = Lower(user) == Lower(m_user);
    if (ok && hashed) {
        QByteArray text = QByteArray::fromStdString(Lower(m_user) + ":" + m_password);
        QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64();
        ok = secret == digest.toStdString();
    } else if (ok) {
        ok = secret == m_password;
    }
    // A refused login leaves m_loginForm as it was. Both answers come from registers, so they are
    // empty unless set or defaulted.
    if (!ok)
        return Get("login.refused");
    m_loginForm = hashed ? 1 : 2;
    return Get("login.reply");
}

PovYilResponse PovYilThermostat::OnLine(const std::string& raw)
{
    std::string line = raw;
    // Any mix of trailing CR and LF is stripped before journaling, so the journal and the echo
    // hold the bare command.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    m_journal.push_back(line);

    Frame f = Recognise(line);
    if (f.row && std::find(m_forgotten.begin(), m_forgotten.end(), f.row->mnemonic) != m_forgotten.end())
        f.row = nullptr;

    // Faults meant for this line, used up as they apply.
    std::vector<PovYilFault> active;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        // A fault with an empty mnemonic applies to every line, unrecognised ones included.
        if (it->mnemonic.empty() || (f.row && it->mnemonic == f.row->mnemonic)) {
            active.push_back(it->fault);
            // A count of zero or below never runs out. A positive count drops by one for each
            // matching line, even when a stronger fault hides this one.
            if (it->times > 0 && --it->times == 0) {
                it = m_faults.erase(it);
                continue;
            }
        }
        ++it;
    }
    // Only the first active fault of each kind is used.
    auto has = [&](PovYilFault::Kind k) -> const PovYilFault* {
        for (const auto& a : active)
            if (a.kind == k)
                return &a;
        return nullptr;
    };

    PovYilResponse r;
    // Unsolicited and Late combine with whatever follows; after them, Silence wins over Close, and
    // Close over Word.
    if (auto u = has(PovYilFault::Unsolicited))
        r.before.push_back(u->text);
    if (auto l = has(PovYilFault::Late))
        r.delayMs = l->n;
    if (has(PovYilFault::Silence))
        return r;
    if (has(PovYilFault::Close)) {
        r.close = true;
        return r;
    }
    if (auto w = has(PovYilFault::Word)) {
        r.lines.push_back(w->text);
        return r;
    }

    if (!f.row) {
        r.lines.push_back("BAD COMMAND");
        return r;
    }
    // The module number must equal the "module" register exactly, so "01" does not match "1".
    if (f.module != Get("module")) {
        r.lines.push_back("DEVICE NOT FOUND");
        return r;
    }

    const PovYilRow& row = *f.row;
    if (!row.write) {
        std::string value = ReadValue(f);
        if (auto n = has(PovYilFault::Fields)) {
            // Pads with "0" or cuts to n fields. An empty value still splits into one empty field,
            // and a negative n gives an empty value.
            std::vector<std::string> parts = Split(value, ',');
            parts.resize(size_t(std::max(n->n, 0)), "0");
            value = Join(parts);
        }
        r.lines.push_back(has(PovYilFault::NoEcho) ? value : line + m_echoSep + value);
        return r;
    }

    switch (row.action) {
    case PovYilAction::Login:
        r.lines.push_back(Login(f, true));
        return r;
    case PovYilAction::LoginPlain:
        r.lines.push_back(Login(f, false));
        return r;
    case PovYilAction::Reboot:
        // Only the exact data "REBOOT" restarts: the count rises, datavalid becomes VALID and the
        // connection closes with no lines.
        if (f.data != "REBOOT") {
            r.lines.push_back("ERROR");
            return r;
        }
        ++m_reboots;
        Set("datavalid", "VALID");
        r.close = true;
        return r;
    case PovYilAction::Store:
        break;
    }

    bool ok = false;
    std::string stored = StoreWrite(f, ok);
    if (!ok) {
        r.lines.push_back("ERROR");
        return r;
    }
    if (row.ack.empty()) {
        r.lines.push_back("OK");
    } else if (row.ack == "=") {
        r.lines.push_back(has(PovYilFault::NoEcho) ? stored : line + m_echoSep + stored);
    } else if (row.ack == "^") {
        std::string first = Split(stored, ',').front();
        r.lines.push_back(first.empty() ? "OK" : Upper(first));
    } else {
        r.lines.push_back(row.ack);
    }
    return r;
}

} // namespace sim
