// The launcher speaks as the Main it starts: its notices carry Main's title, and their button,
// which Qt names, reads in the Traditional Chinese that Main loads.
#include "Launcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QStandardPaths>
#include <QTranslator>

#include "support/testkit/QtPrinters.h"

namespace {

// The test programs' main() installs Qt's Traditional Chinese texts for every test; the
// launcher has to install them itself, so they are taken away first.
void RemoveQtTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) {
        texts << button->text();
    }
    return texts;
}

}  // namespace

TEST(LauncherTest, NoticesAreInMainsLanguageUnderMainsTitle) {
    RemoveQtTranslations();
    {
        const launcher::NoticeBox before(QMessageBox::Information, "data.mdb");
        ASSERT_EQ(ButtonTexts(before), QStringList{"OK"}) << "Qt's English before the start";
    }
    launcher::ActAsMain(*qApp);
    const struct {
        QMessageBox::Icon icon;
        QString text;
    } notices[] = {
        {QMessageBox::Information,  // the first start
         "第一次啟動：已在 /home/clerk/.local/share/SampleQuotation/Main 建立資料檔 "
         "data.mdb，內含範例資料。"},
        {QMessageBox::Critical, "無法建立資料夾"},  // the starter could not be placed
    };
    for (const auto& n : notices) {
        launcher::NoticeBox box(n.icon, n.text);
        box.show();  // as the clerk sees it: Qt adds no other button
        EXPECT_EQ(ButtonTexts(box), QStringList{"確定"}) << n.text.toStdString();
        EXPECT_EQ(box.windowTitle(), "樣品報價系統");
        EXPECT_EQ(box.text(), n.text);
        EXPECT_EQ(box.icon(), n.icon);
        box.close();
    }
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                    .endsWith("/SampleQuotation/Main"))
        << "the data folder is Main's";
}
