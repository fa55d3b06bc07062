#pragma once
// The real main window over a starter data.mdb in a folder of the test's own, shown and active,
// with recording prompts; Open chooses a main-menu item as a clerk does and returns the child
// window it opened.
//
//   class KeyboardTest : public MainWindowRig {};
//   QWidget* customer = Open("Ncustomer");

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "MainUnt.h"
#include "engine/Databases.h"
#include "quotation/QuotationUnt.h"
#include "support/clerk_hands.h"
#include "support/first_row.h"
#include "support/installed_services.h"
#include "support/temp_database.h"

class MainWindowRig : public ::testing::Test, protected ClerkHands {
  protected:
    MainWindowRig() {
        work.createDataMdb();
        frame.show();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QWidget* Open(const char* menuItem) {
        Choose(&frame, menuItem);
        QMdiSubWindow* child = frame.Workspace()->activeSubWindow();
        EXPECT_NE(child, nullptr) << menuItem;
        if (auto* quotation = child ? qobject_cast<TQuotation*>(child->widget()) : nullptr) {
            testsupport::AwaitFirstRow(quotation->CustomerQuery());  // its name box filled
        }
        return child != nullptr ? child->widget() : nullptr;
    }

    InstalledPrompts prompts;
    testsupport::TempWorkDir work;
    Databases databases = Databases::File();
    TMainFrm frame{databases};
};
