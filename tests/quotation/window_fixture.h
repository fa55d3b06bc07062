#pragma once
// A quotation window on a data.mdb with the sample rows, shown and active, worked with a clerk's
// hands (support/clerk_hands.h, support/grid_hands.h). Prompts are answered by the test (OK unless
// told) and input-method switches are recorded.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "controls/TDBNavigator.h"
#include "engine/Databases.h"
#include "quotation/CustomFindUnt.h"
#include "quotation/QuotationUnt.h"
#include "support/clerk_hands.h"
#include "support/first_row.h"
#include "support/grid_hands.h"
#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"
#include "support/working_database.h"

class QuotationWindowTest : public ::testing::Test, protected ClerkHands, protected GridHands {
  protected:
    QuotationWindowTest() {
        window = new TQuotation(nullptr, databases);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~QuotationWindowTest() override { delete window; }

    template <class W = QWidget>
    W* Control(const char* name) const {
        return ClerkHands::Control<W>(window, name);
    }
    QAbstractButton* Button(const char* name) const { return Control<QAbstractButton>(name); }
    TDBEdit* Edit(const char* name) const { return Control<TDBEdit>(name); }
    TDBGrid* Grid(const char* name) const { return Control<TDBGrid>(name); }
    // The customer-name box, once the search behind it has its answer.
    QString NameShown() const {
        testsupport::AwaitFirstRow(window->CustomerQuery());
        return Edit("DBEdit2")->text();
    }

    void ShowPage(const char* name) {
        Control<QTabWidget>("PageControl1")->setCurrentWidget(Control(name));
        QApplication::processEvents();
    }

    // "Cust_no/quotation_number/serial_number" of each line a line grid shows.
    static QStringList Lines(TDBGrid* grid) {
        QStringList lines;
        for (int row = 0; row < Rows(grid); ++row) {
            lines << Shown(grid, row, 0) + "/" + Shown(grid, row, 1) + "/" + Shown(grid, row, 2);
        }
        return lines;
    }

    // What the database holds now, in natural order.
    QStringList File(const QString& table, const QString& columns) const {
        return db.column(table, columns);
    }

    testsupport::WorkingDatabase db;
    const testsupport::TempWorkDir& work = db.folder();
    Databases databases = Databases::Choose();  // after db, which may name the server
    InstalledPrompts prompts;
    InstalledSwitcher switcher;
    QPointer<TQuotation> window;
};
