// One main() for every test program: a QApplication on the offscreen platform (unless the
// caller chose another) with the programs' own look (classic style, palette, font and icon)
// and Qt's own texts in Traditional Chinese as Main has them, then GoogleTest. The look comes
// before any test builds a window, so every window and screenshot looks as a clerk sees it.
// A database server configured for the programs on this machine never reaches the tests:
// they name the test server themselves (support/test_server.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "furniture/CommonLook.h"
#include "furniture/QtTranslations.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qunsetenv("QUOTE_DATABASE");
    const QTemporaryDir noSettings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, noSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, noSettings.path());
    QApplication app(argc, argv);
    InitApplicationLook();
    InstallQtTranslations(app, QStringLiteral("zh_TW"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
