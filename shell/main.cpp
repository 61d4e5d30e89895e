#include <QApplication>
#include <QMainWindow>
#include <unistd.h>

#include "shell/CJovSettings.h"

int main(int argc, char** argv)
{
    // The embedded browser's sandbox cannot run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zantrel-IP"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    CJovSettings::LoadSettings();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zantrel-IP Corvane"));
    window.resize(1024, 700);
    window.show();
    const int rc = app.exec();
    // The settings go back to the profile when the main window has closed.
    CJovSettings::SaveSettings();
    return rc;
}
