#pragma once

// Hooks between the scripting core and the seams.
namespace plat::script::detail {

void ResetMessageBoxes();
void ResetFileDialogs();
void ResetPopupMenus();
void ResetModalDialogs();
void ResetUrls();
void ResetBalloonTips();
void ResetBrowserNavigations();

int PendingMessageBoxes();
int PendingFileDialogs();
int PendingPopupMenus();
int PendingModalDialogs();
int PendingUrls();

} // namespace plat::script::detail
