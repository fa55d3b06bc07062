// One main() for every test program: a QApplication on the offscreen platform (unless the
// caller chose another) with Qt's own texts in Traditional Chinese as Main has them, then
// GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "furniture/QtTranslations.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstallQtTranslations(app, QStringLiteral("zh_TW"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
