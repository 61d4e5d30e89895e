#include <QApplication>
#include <unistd.h>

#include "platform/SystemInfo.h"
#include "shell/CJovApp.h"

int main(int argc, char** argv)
{
    plat::RaiseOpenFileLimit();
    // The embedded browser's sandbox cannot run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The embedded browser shares its drawing context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    CJovApp theApp;
    if (!theApp.InitInstance(QApplication::arguments())) {
        theApp.ExitInstance();
        return 1;
    }
    app.exec();
    return theApp.ExitInstance();
}
