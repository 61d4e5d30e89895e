// Writes the local help pages at build time. The prose of each page is
// written by hand in help/pages/<topic>.html; what is a list of the
// program's own ids (the menus with their texts, keys and status-bar prompts,
// the keys, the settings) comes from the tables the program itself is built
// from, so the pages follow the program. A marker line in a page,
// <!--@what argument-->, stands for such a list:
//   @nav                 links to every page
//   @menu Title          one menu of the menu bar ("@menu Setup")
//   @techsupport         the entries that technical-support access adds
//   @keys                every key of the accelerator table
//   @menus               every menu, one after another
//   @settings Section    the settings of a section of the settings file
// The text of each listed command and setting is in help/commands.txt and
// help/settings.txt; a listed id without a text, a text that names nothing
// listed, or a page the help menu does not open stops the build.
//
// Usage: corvane_helpgen <help source folder> <output folder>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "res/MainMenu.h"

namespace fs = std::filesystem;

namespace {

// One row per COMMAND entry of res/Commands.inc. pszName is the macro's identifier turned into a
// string, and it is the key looked up in commands.txt and in the titles.
struct SCommandRow
{
    const char* pszName;
    unsigned nID;
    // Null when the command has no menu text. MenuTable reports such a command as an error,
    // KeyTable falls back to its title, and Nav skips it.
    const char16_t* pszMenuText;
    // Keys separated by ';'. Null or empty means the command has no key, and KeyTable leaves it
    // out.
    const char* pszKeys;
    // Only the part before the first newline is shown, after "Status bar:".
    const char16_t* pszPrompt;
};

// Expands the command list once at compile time. KeyTable writes its rows in this table's order,
// and FindCommand returns the first row with a given id.
constexpr SCommandRow kCommands[] = {
#define COMMAND(name, id, text, keys, prompt) {#name, id, text, keys, prompt},
#include "res/Commands.inc"
#undef COMMAND
};

// Default and range are already written as the text the settings table shows. An empty range
// leaves its cell blank.
struct SSettingRow
{
    const char* pszSection;
    const char* pszKey;
    std::string strDefault;
    std::string strRange;
};

// Returns no text when the limits span all of int, and an open-ended text when only the top is
// INT_MAX. For example, (0, INT_MAX) gives "0 or more" and (1, 60) gives "1 to 60".
std::string Range(long long nLow, long long nHigh)
{
    if (nLow == INT_MIN && nHigh == INT_MAX)
        return {};
    if (nHigh == INT_MAX)
        return std::to_string(nLow) + " or more";
    return std::to_string(nLow) + " to " + std::to_string(nHigh);
}

// An empty default is shown as the word empty rather than as two quote marks. psz must not be
// null, because it is read before any test.
std::string Quoted(const char* psz)
{
    return *psz ? std::string("\"") + psz + "\"" : std::string("empty");
}

const std::vector<SSettingRow>& Settings()
{
    static const std::vector<SSettingRow> rows = {
#define SETTING_GLOBAL_BOOL(global, name, section, key, def) {section, key, (def) ? "1 (on)" : "0 (off)", "0 or 1"},
#define SETTING_GLOBAL_INT(global, name, section, key, def, low, high) \
    {section, key, std::to_string(def), Range(low, high)},
#define SETTING_BOOL(name, section, key, def) {section, key, (def) ? "1 (on)" : "0 (off)", "0 or 1"},
#define SETTING_INT(name, section, key, def, low, high) {section, key, std::to_string(def), Range(low, high)},
#define SETTING_STRING(name, section, key, def) {section, key, Quoted(def), {}},
#define SETTING_BINARY(name, section, key) {section, key, "empty", {}},
#define SETTING_NUMBERED(name, section, key) {section, key, "empty", {}},
#include "platform/SettingsTable.inc"
    };
    return rows;
}

// Turns UTF-16 into UTF-8, and a null pointer gives an empty string. Reading psz[1] stays in
// bounds, because psz[0] is non-zero, so psz[1] is at worst the terminator.
std::string Utf8(const char16_t* psz)
{
    std::string out;
    for (; psz && *psz; ++psz) {
        char32_t c = *psz;
        // A high surrogate followed by a low one makes one code point. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate falls through and is
        // written as a three-byte sequence.
        if (c >= 0xD800 && c < 0xDC00 && psz[1] >= 0xDC00 && psz[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (psz[1] - 0xDC00);
            ++psz;
        }
        // The length depends on the range: below 0x80 one byte, below 0x800 two, below 0x10000
        // three, else four. For example, U+00E9 becomes C3 A9.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Escapes the characters that matter in HTML text and in double-quoted attributes. The texts from
// commands.txt and settings.txt are not passed through here and go into the page as HTML.
std::string Escape(const std::string& str)
{
    std::string out;
    for (char c : str) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A menu text as the menu shows it: "&&" is an ampersand, a single one marks
// the mnemonic and is not shown.
std::string MenuText(const char16_t* psz)
{
    // Each '&' that has a character after it is dropped and that character kept. So "&File" gives
    // "File" and "A&&B" gives "A&B", while a trailing '&' stays.
    const std::string str = Utf8(psz);
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '&' && i + 1 < str.size())
            ++i;
        out += str[i];
    }
    return out;
}

// A linear search that returns null when no command has the id.
const SCommandRow* FindCommand(unsigned nID)
{
    for (const SCommandRow& row : kCommands)
        if (row.nID == nID)
            return &row;
    return nullptr;
}

// Splits on ';' and keeps empty pieces. "A;;B" gives three keys with an empty middle one, and "A;"
// gives "A" and an empty key. A null or empty pointer gives no keys.
std::vector<std::string> Keys(const char* pszKeys)
{
    std::vector<std::string> keys;
    std::string key;
    for (const char* p = pszKeys; p && *p; ++p) {
        if (*p == ';') {
            keys.push_back(key);
            key.clear();
        } else {
            key += *p;
        }
    }
    if (pszKeys && *pszKeys)
        keys.push_back(key);
    return keys;
}

// The hand-written texts of a file: a line that starts in the first column
// names an id, the indented lines after it are its text; '#' starts a comment.
std::map<std::string, std::string> ReadTexts(const fs::path& path, std::vector<std::string>& errors,
                                             std::map<std::string, std::string>& titles)
{
    // When the file cannot be read, one error is logged and no texts come back. Titles found are
    // added to the titles map the caller passes.
    std::map<std::string, std::string> texts;
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return texts;
    }
    std::string line, current;
    int nLine = 0;
    while (std::getline(in, line)) {
        ++nLine;
        // Drops the carriage return so that files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only a '#' in the first column starts a comment. An indented '#' belongs to the text.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        if (line[0] != ' ' && line[0] != '\t') {
            // "ID_NAME = Title": the name a command without a menu text goes by.
            current = line.substr(0, line.find(' '));
            if (const size_t nTitle = line.find(" = "); nTitle != std::string::npos)
                titles[current] = line.substr(nTitle + 3);
            if (texts.count(current))
                errors.push_back(path.string() + ":" + std::to_string(nLine) + ": " + current + " is given twice");
            // Creates the entry even if no text lines follow. The id then exists with empty text,
            // which CommandText and SettingsTable report as missing.
            texts[current];
            continue;
        }
        if (current.empty()) {
            errors.push_back(path.string() + ":" + std::to_string(nLine) + ": text before any id");
            continue;
        }
        const size_t nStart = line.find_first_not_of(" \t");
        std::string& text = texts[current];
        // Lines of text are joined by one space, with their indent dropped. For example, "  Opens"
        // then "  a file" give "Opens a file".
        text += (text.empty() ? "" : " ") + line.substr(nStart);
    }
    return texts;
}

class CGenerator
{
public:
    // Both files share one titles map and one error list.
    CGenerator(const fs::path& source, std::vector<std::string>& errors)
        : m_errors(errors)
        , m_commandTexts(ReadTexts(source / "commands.txt", errors, m_titles))
        , m_settingTexts(ReadTexts(source / "settings.txt", errors, m_titles))
    {
    }

    // Copies the page line by line. A line holding a marker is replaced as a whole by the
    // generated list, so anything else on that line is lost, and only its first marker counts.
    // m_strTopic is set first because Error and Nav read it.
    std::string Page(const std::string& strTopic, std::istream& in)
    {
        m_strTopic = strTopic;
        std::string out, line;
        while (std::getline(in, line)) {
            const size_t nStart = line.find("<!--@");
            // The search for "-->" starts at the marker, so an earlier comment end on the same
            // line is not taken for its end.
            const size_t nEnd = line.find("-->", nStart == std::string::npos ? 0 : nStart);
            if (nStart == std::string::npos || nEnd == std::string::npos) {
                out += line + "\n";
                continue;
            }
            // Skips the five characters of "<!--@".
            std::istringstream marker(line.substr(nStart + 5, nEnd - nStart - 5));
            std::string strWhat, strArg;
            // Only the first two words are read, so the argument cannot hold a space.
            marker >> strWhat >> strArg;
            out += Marker(strWhat, strArg);
        }
        return out;
    }

    // The texts that no page listed.
    void CheckAllTextsUsed()
    {
        // Must run after every Page call, because the used sets are filled only while pages are
        // generated.
        for (const auto& [strName, strText] : m_commandTexts)
            if (!m_usedCommands.count(strName))
                m_errors.push_back("help/commands.txt: " + strName + " is listed on no page");
        for (const auto& [strName, strText] : m_settingTexts)
            if (!m_usedSettings.count(strName))
                m_errors.push_back("help/settings.txt: " + strName + " is listed on no page");
    }

private:
    std::string Marker(const std::string& strWhat, const std::string& strArg)
    {
        if (strWhat == "nav")
            return Nav();
        if (strWhat == "menu") {
            // Compares the title as the menu shows it, without '&', so the page writes "@menu
            // Setup", not "&Setup". The first match wins.
            for (const res::SMenu& menu : res::kMainMenu)
                if (MenuText(menu.pszTitle) == strArg)
                    return MenuTable(menu.pBegin, menu.pEnd);
            Error("no menu is titled \"" + strArg + "\"");
            return {};
        }
        if (strWhat == "techsupport") {
            std::vector<res::SMenuEntry> entries;
            for (unsigned nID : res::kTechSupportCommands)
                entries.push_back({nID});
            return MenuTable(entries.data(), entries.data() + entries.size());
        }
        if (strWhat == "keys")
            return KeyTable();
        if (strWhat == "menus") {
            std::string out;
            for (const res::SMenu& menu : res::kMainMenu)
                out += "<h3>" + Escape(MenuText(menu.pszTitle)) + "</h3>\n" + MenuTable(menu.pBegin, menu.pEnd);
            return out;
        }
        if (strWhat == "settings")
            return SettingsTable(strArg);
        Error("unknown marker @" + strWhat);
        return {};
    }

    void Error(const std::string& str) { m_errors.push_back("help/pages/" + m_strTopic + ".html: " + str); }

    std::string CommandText(const SCommandRow& row)
    {
        // The command is marked used even when it has no text. An empty entry is then reported
        // once here, and not again as listed on no page.
        m_usedCommands.insert(row.pszName);
        const auto it = m_commandTexts.find(row.pszName);
        if (it == m_commandTexts.end() || it->second.empty()) {
            m_errors.push_back(std::string("help/commands.txt has no text for ") + row.pszName);
            return {};
        }
        return it->second;
    }

    // The name of a command that no menu shows.
    std::string Title(const SCommandRow& row)
    {
        // Comes from the "ID = Title" line of commands.txt. KeyTable needs it for keys whose
        // command has no menu text.
        const auto it = m_titles.find(row.pszName);
        if (it != m_titles.end())
            return it->second;
        m_errors.push_back(std::string("help/commands.txt gives ") + row.pszName + " no title (\"" + row.pszName
                           + " = Title\")");
        return {};
    }

    static std::string KeyCells(const SCommandRow& row)
    {
        std::string out;
        for (const std::string& key : Keys(row.pszKeys))
            out += (out.empty() ? "" : ", ") + ("<kbd>" + Escape(key) + "</kbd>");
        return out;
    }

    std::string Row(const SCommandRow& row, const std::string& strEntry, bool bGroup)
    {
        // The group class marks the first command after a separator or a submenu boundary. The
        // command text is inserted unescaped, as HTML.
        std::string out = "<tr data-command=\"" + std::to_string(row.nID) + "\"" + (bGroup ? " class=\"group\"" : "")
                          + "><td class=\"entry\">" + strEntry + "</td><td class=\"keys\">" + KeyCells(row)
                          + "</td><td>" + CommandText(row);
        if (row.pszPrompt) {
            const std::string strPrompt = Utf8(row.pszPrompt);
            // When there is no newline, find gives npos and substr keeps the whole prompt.
            out += " <span class=\"prompt\">Status bar: " + Escape(strPrompt.substr(0, strPrompt.find('\n')))
                   + "</span>";
        }
        return out + "</td></tr>\n";
    }

    std::string MenuTable(const res::SMenuEntry* pBegin, const res::SMenuEntry* pEnd)
    {
        std::string out = "<table class=\"menu\">\n<tr><th>Entry</th><th>Keys</th><th>What it does</th></tr>\n";
        std::string strSubmenu;
        bool bGroup = false;
        // The submenu prefix is replaced, not stacked, and kEnd clears it. So after a nested
        // submenu ends, the outer submenu's entries lose their prefix.
        for (const res::SMenuEntry* p = pBegin; p != pEnd; ++p) {
            if (p->nID == res::kSeparator) {
                bGroup = true;
            } else if (p->nID == res::kSubmenu) {
                strSubmenu = Escape(MenuText(p->pszSubmenu)) + " &#9656; ";
                bGroup = true;
            } else if (p->nID == res::kEnd) {
                strSubmenu.clear();
                bGroup = true;
            } else if (const SCommandRow* pRow = FindCommand(p->nID); pRow && pRow->pszMenuText) {
                out += Row(*pRow, strSubmenu + Escape(MenuText(pRow->pszMenuText)), bGroup);
                bGroup = false;
            } else {
                // Also taken when no command row has this id at all.
                Error("the menu holds command " + std::to_string(p->nID) + ", which has no menu text");
            }
        }
        return out + "</table>\n";
    }

    std::string KeyTable()
    {
        std::string out = "<table class=\"keys\">\n<tr><th>Command</th><th>Keys</th><th>What it does</th></tr>\n";
        for (const SCommandRow& row : kCommands)
            if (row.pszKeys)
                out += Row(row, row.pszMenuText ? Escape(MenuText(row.pszMenuText)) : Title(row), false);
        return out + "</table>\n";
    }

    std::string SettingsTable(const std::string& strSection)
    {
        std::string out =
            "<table class=\"settings\">\n<tr><th>Key</th><th>Default</th><th>Range</th><th>What it sets</th></tr>\n";
        int nRows = 0;
        for (const SSettingRow& row : Settings()) {
            // Compares the section as a string, so the marker must spell it exactly as the
            // settings table does.
            if (row.pszSection != strSection)
                continue;
            const std::string strName = strSection + "/" + row.pszKey;
            m_usedSettings.insert(strName);
            const auto it = m_settingTexts.find(strName);
            // A missing text is reported, but the row is still written, with an empty text cell.
            if (it == m_settingTexts.end() || it->second.empty())
                m_errors.push_back("help/settings.txt has no text for " + strName);
            out += "<tr data-setting=\"" + Escape(strName) + "\"><td><code>" + Escape(row.pszKey) + "</code></td><td>"
                   + Escape(row.strDefault) + "</td><td>" + Escape(row.strRange) + "</td><td>"
                   + (it == m_settingTexts.end() ? std::string() : it->second) + "</td></tr>\n";
            ++nRows;
        }
        if (nRows == 0)
            Error("no setting is in section [" + strSection + "]");
        return out + "</table>\n";
    }

    std::string Nav()
    {
        std::string out = "<nav>";
        std::set<std::string> seen;
        for (const res::SHelpTopic& topic : res::kHelpTopics) {
            const std::string strTopic = Utf8(topic.pszTopic);
            const SCommandRow* pRow = FindCommand(topic.nID);
            // One link per distinct topic, in help-menu order. Topics whose command has no menu
            // text are skipped. The current page is shown bold instead of linked.
            if (!seen.insert(strTopic).second || !pRow || !pRow->pszMenuText)
                continue;
            const std::string strText = Escape(MenuText(pRow->pszMenuText));
            // This file name must match the one main writes, "help-<topic>-tab.html".
            out += strTopic == m_strTopic ? "<strong>" + strText + "</strong>"
                                          : "<a href=\"help-" + strTopic + "-tab.html\">" + strText + "</a>";
        }
        return out + "</nav>\n";
    }

    std::vector<std::string>& m_errors;
    std::map<std::string, std::string> m_titles;
    std::map<std::string, std::string> m_commandTexts;
    std::map<std::string, std::string> m_settingTexts;
    std::set<std::string> m_usedCommands;
    std::set<std::string> m_usedSettings;
    std::string m_strTopic;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <help source folder> <output folder>\n", argv[0]);
        // Exit code 2 is used only for wrong arguments. Errors in the help sources exit with 1.
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    std::vector<std::string> errors;

    // The pages are exactly the topics the help menu opens.
    std::set<std::string> topics;
    for (const res::SHelpTopic& topic : res::kHelpTopics)
        topics.insert(Utf8(topic.pszTopic));
    std::set<std::string> pages;
    std::error_code ec;
    // With an error code, a missing pages folder gives no pages instead of an exception, so every
    // topic is then reported missing.
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "pages", ec))
        if (entry.path().extension() == ".html")
            pages.insert(entry.path().stem().string());
    for (const std::string& strTopic : topics)
        if (!pages.count(strTopic))
            errors.push_back("help/pages/" + strTopic + ".html is missing: the help menu opens it");
    for (const std::string& strPage : pages)
        if (!topics.count(strPage))
            errors.push_back("help/pages/" + strPage + ".html: the help menu opens no such topic");

    CGenerator generator(source, errors);
    std::map<fs::path, std::string> files;
    // Only topics whose page file opens are generated. A missing page has already been reported
    // above.
    for (const std::string& strTopic : topics) {
        std::ifstream in(source / "pages" / (strTopic + ".html"));
        if (in)
            files[output / ("help-" + strTopic + "-tab.html")] = generator.Page(strTopic, in);
    }
    // Runs after every page, so a text used by any page counts as used.
    generator.CheckAllTextsUsed();
    {
        std::ifstream css(source / "help.css");
        std::ostringstream text;
        text << css.rdbuf();
        if (!css)
            errors.push_back("help/help.css cannot be read");
        files[output / "help.css"] = text.str();
    }

    // Any error stops the run before anything is written. Repeated errors are printed once each,
    // in the order first seen.
    if (!errors.empty()) {
        // Each once: a command listed on two pages has its fault told once.
        std::set<std::string> told;
        for (const std::string& str : errors)
            if (told.insert(str).second)
                std::fprintf(stderr, "%s\n", str.c_str());
        return 1;
    }
    // A failure to create the folder is not checked here and shows up as a write error below.
    fs::create_directories(output, ec);
    for (const auto& [path, text] : files) {
        // Opened in binary mode so the "\n" line ends are written unchanged.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            // Files written before this one remain in the output folder.
            std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
