#pragma once
#include <QString>

namespace test {

// Points settings and the data folder at a temporary directory and hooks the
// platform seams so an unscripted prompt fails the running test.
class TestEnvironment
{
public:
    static void Install(const QString& root);
    static void Uninstall();
    static QString Root();
    // Scripted seams (the default) or, for tests of the real widgets, the
    // real message boxes, dialogs and menus.
    static void ScriptUi(bool on);
};

} // namespace test
