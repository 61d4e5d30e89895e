#pragma once
// Where the program's local help pages are: PC-HelpPages/help-<topic>-tab.html
// beside the program (a build tree), else in the data folder of the
// installation that holds the program.
#include <QString>

// The installation's data folder that goes with a program folder.
QString InstalledDataFolder(const QString& strProgramFolder);
// The page of a topic: the first folder that has it; where none has it, its
// place beside the program, so that opening it fails as it always did.
QString FindHelpPage(const QString& strProgramFolder, const QString& strTopic);
