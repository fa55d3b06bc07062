// Brelko: one window with a toolbar and a menu; it runs until the window is closed.
#include <QApplication>

#include "Unit1.h"
#include "furniture/CommonLook.h"
#include "furniture/QtTranslations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallQtTranslations(app, QStringLiteral("zh_CN"));  // its texts are simplified Chinese
    InitApplicationLook();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
