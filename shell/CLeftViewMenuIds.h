/*
 * Numbers the tree's context-menu entries in a namespace of their own. Each id is stored in its
 * menu action's data, and RunMenuCommand switches on the one chosen. The value 0 is not among
 * them, because 0 marks a separator and an empty choice.
 */
#pragma once
// Local ids of the tree's context-menu entries.
namespace leftmenu {

// The title line is built disabled, and RunMenuCommand ignores it just as it ignores 0.
constexpr int ID_MENU_TITLE = 221;
constexpr int ID_MENU_NEW_CONTROLLER = 222;
constexpr int ID_MENU_NEW_RELAY = 223;
constexpr int ID_MENU_NEW_THERMOSTAT = 224;
constexpr int ID_MENU_NEW_SCHEDULE = 225;
constexpr int ID_MENU_NEW_GLOBAL_SCHEDULE = 226;
constexpr int ID_MENU_NEW_VACATION_SCHEDULE = 227;
constexpr int ID_MENU_REMOVE = 228;
constexpr int ID_MENU_RENAME = 229;
constexpr int ID_MENU_EXPAND_ALL = 232;
constexpr int ID_MENU_COLLAPSE_ALL = 233;
constexpr int ID_MENU_NEW_POVYIL = 234;
constexpr int ID_MENU_NEW_LOCATION = 235;
constexpr int ID_MENU_EDIT_CONNECTION = 236;
constexpr int ID_MENU_IMPORT = 237;
constexpr int ID_MENU_REFRESH_ADDRESSES = 238;
constexpr int ID_MENU_WEB_INTERFACE = 239;
constexpr int ID_MENU_ADD_CUSTOM_URL = 240;
constexpr int ID_MENU_CHANGE_URL = 241;
constexpr int ID_MENU_COPY = 242;
constexpr int ID_MENU_SHOW_CONSOLE = 247;

} // namespace leftmenu
