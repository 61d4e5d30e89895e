#pragma once

// Results of message boxes and modal dialogs.
namespace plat {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Buttons with texts of the caller's, in the order given.
constexpr int IDCUSTOM1 = 101;
constexpr int IDCUSTOM2 = 102;
constexpr int IDCUSTOM3 = 103;
constexpr int IDCUSTOM4 = 104;
// A message box that closed by itself.
constexpr int IDTIMEOUT = 32000;

} // namespace plat
