#pragma once
// Where the main menu places the commands of res/Commands.inc: the menus in
// order, each a list of command ids, separators and submenus. The frame
// builds its menu bar from these rows, and the help pages list the menus from
// the same rows at build time, so this header needs nothing but the ids.
#include "res/CommandIds.h"

#include <iterator>

namespace res {

struct SMenuEntry
{
    unsigned nID;                         // kSeparator, kSubmenu, kEnd or a command id
    const char16_t* pszSubmenu = nullptr; // kSubmenu: its title; it holds the entries up to kEnd
};

inline constexpr unsigned kSeparator = 0;
inline constexpr unsigned kSubmenu = 0xFFFFFFFE;
inline constexpr unsigned kEnd = 0xFFFFFFFF;

inline constexpr SMenuEntry kFileMenu[] = {
    {ID_FILE_NEW}, {ID_FILE_OPEN}, {ID_FILE_IMPORT_CSV}, {ID_FILE_SAVE}, {ID_FILE_SAVE_AS},
    {ID_FILE_CLOSE_PROJECT}, {kSeparator}, {ID_FILE_MRU_FILE1}, {kSeparator}, {ID_FILE_WORK_OFFLINE},
    {kSeparator}, {ID_APP_EXIT},
};

inline constexpr SMenuEntry kEditMenu[] = {
    {ID_EDIT_UNDO}, {kSeparator}, {ID_EDIT_CUT}, {ID_EDIT_COPY}, {ID_EDIT_PASTE},
};

inline constexpr SMenuEntry kViewMenu[] = {
    {ID_VIEW_POVYIL_TABLE}, {ID_VIEW_RELAY_TABLE}, {kSeparator},
    {ID_VIEW_STATUS_BAR},   {ID_VIEW_SHORTCUT_BAR}, {ID_WINDOW_SPLIT},
};

inline constexpr SMenuEntry kProjectMenu[] = {
    {ID_PROJECT_NEW_LOCATION}, {ID_PROJECT_NEW_POVYIL}, {ID_PROJECT_NEW_RELAY},
};

inline constexpr SMenuEntry kTasksMenu[] = {
    {ID_TASKS_SET_POVYIL_CLOCKS}, {ID_TASKS_SET_RELAY_CLOCK}, {ID_TASKS_SET_DEMAND_RESPONSE}, {ID_TASKS_SET_POVYIL_VACATION},
    {ID_TASKS_COPY_THERMOSTATS},  {ID_TASKS_IMPORT_LOCATION}, {ID_TASKS_REFRESH_ADDRESSES},
};

inline constexpr SMenuEntry kSetupMenu[] = {
    {ID_SETUP_POLLING_INTERVALS}, {kSubmenu, u"&Temperature Scale"}, {ID_SETUP_SCALE_FAHRENHEIT},
    {ID_SETUP_SCALE_CELSIUS},     {kEnd},
};

inline constexpr SMenuEntry kHelpMenu[] = {
    {kSubmenu, u"&Help Topics"}, {ID_HELP_TOPIC_FILE},   {ID_HELP_TOPIC_VIEW},      {ID_HELP_TOPIC_PROJECT},
    {ID_HELP_TOPIC_TASKS},       {ID_HELP_TOPIC_SETUP},  {ID_HELP_TOPIC_SHORTCUTS}, {ID_HELP_TOPIC_PAGES},
    {kEnd},                      {kSeparator},           {ID_HELP_CHECK_UPDATES},   {ID_HELP_HOME_PAGE},
    {ID_APP_ABOUT},
};

struct SMenu
{
    const char16_t* pszTitle;
    const SMenuEntry* pBegin;
    const SMenuEntry* pEnd;
};

// The menu bar, left to right.
inline constexpr SMenu kMainMenu[] = {
    {u"&File", std::begin(kFileMenu), std::end(kFileMenu)},
    {u"&Edit", std::begin(kEditMenu), std::end(kEditMenu)},
    {u"&View", std::begin(kViewMenu), std::end(kViewMenu)},
    {u"&Project", std::begin(kProjectMenu), std::end(kProjectMenu)},
    {u"&Tasks", std::begin(kTasksMenu), std::end(kTasksMenu)},
    {u"&Setup", std::begin(kSetupMenu), std::end(kSetupMenu)},
    {u"&Help", std::begin(kHelpMenu), std::end(kHelpMenu)},
};

// The menu to which technical-support access appends its commands, in order.
inline constexpr unsigned kTechSupportMenu = 5;
inline constexpr unsigned kTechSupportCommands[] = {ID_TASKS_FIRMWARE_UPDATE, ID_SETUP_RETRY_INTERVALS,
                                                    ID_SETUP_CLOUD_CONNECT};

// The local help page each help command opens: PC-HelpPages/help-<topic>-tab.html.
struct SHelpTopic
{
    unsigned nID;
    const char16_t* pszTopic;
};

inline constexpr SHelpTopic kHelpTopics[] = {
    {ID_HELP_TOPIC_FILE, u"file"},   {ID_HELP_TOPIC_VIEW, u"view"},   {ID_HELP_TOPIC_PROJECT, u"project"},
    {ID_HELP_TOPIC_TASKS, u"tasks"}, {ID_HELP_TOPIC_SETUP, u"setup"}, {ID_HELP_TOPIC_SHORTCUTS, u"shortcuts"},
    // F1: the first of the topics.
    {ID_HELP, u"file"},
};

// The topic a command opens; null for a command that opens none.
constexpr const char16_t* HelpTopic(unsigned nID)
{
    for (const SHelpTopic& topic : kHelpTopics)
        if (topic.nID == nID)
            return topic.pszTopic;
    return nullptr;
}

} // namespace res
