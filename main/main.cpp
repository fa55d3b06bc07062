// Main: the sample quotation program. Shows the main window and runs until it is closed; the
// maintenance windows still open are freed with it.
#include <QApplication>

#include "MainUnt.h"
#include "engine/Databases.h"
#include "furniture/CommonLook.h"
#include "furniture/QtTranslations.h"
#include "windowkit/WaitCursor.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallMainQtTranslations(app);
    InitApplicationLook();
    // Chosen once: every window works where the program started to.
    Databases databases = Databases::Choose(ShowWaitCursor);
    TMainFrm MainFrm(databases);
    MainFrm.show();
    return app.exec();
}
