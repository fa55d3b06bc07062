#pragma once
// A quotation window on a data.mdb with the sample rows, shown and active, with helpers that
// click, type and pick the way a clerk does. Prompts are answered by the test (OK unless told)
// and input-method switches are recorded.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "data/controls/TDBComboBox.h"
#include "data/controls/TDBEdit.h"
#include "data/controls/TDBGrid.h"
#include "data/controls/TDBNavigator.h"
#include "installed_services.h"
#include "quotation/CustomFindUnt.h"
#include "quotation/QuotationUnt.h"
#include "support/temp_database.h"
#include "testkit/QtPrinters.h"
#include "testkit/Screens.h"

class QuotationWindowTest : public ::testing::Test {
  protected:
    QuotationWindowTest() {
        testkit::UseProgramLook();
        work.createDataMdb();
        window = new TQuotation;
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~QuotationWindowTest() override { delete window; }

    template <class W = QWidget>
    W* Control(const char* name) const {
        W* control = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QAbstractButton* Button(const char* name) const { return Control<QAbstractButton>(name); }
    TDBEdit* Edit(const char* name) const { return Control<TDBEdit>(name); }
    TDBGrid* Grid(const char* name) const { return Control<TDBGrid>(name); }

    void ShowPage(const char* name) {
        Control<QTabWidget>("PageControl1")->setCurrentWidget(Control(name));
        QApplication::processEvents();
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Keys go to whatever has the focus, as the clerk's keyboard does.
    static void Type(const QString& text) {
        for (const QChar c : text) {  // the first key may open a cell editor for the rest
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Clicks into a box and types; the text reaches the row when the box is left.
    static void TypeInto(QWidget* box, const QString& text) {
        Focus(box);
        Type(text);
    }

    // The rows a grid shows, without the empty row an editable grid shows over no rows.
    static int Rows(TDBGrid* grid) {
        const auto* model = static_cast<GridModel*>(grid->model());
        return model->IsEmptyRow(0) ? 0 : model->rowCount();
    }
    static QString Shown(TDBGrid* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    static void ClickCell(TDBGrid* grid, int row, int column) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);  // as the clerk scrolls a column into sight
        const QRect cell = grid->visualRect(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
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

    // What the file holds now, read with SQLite itself in natural order.
    QStringList File(const QString& table, const QString& columns) const {
        return testsupport::ReadColumn(work.filePath("data.mdb"), "select " + columns + " from " +
                                                                      table + " order by _rowid_");
    }

    testsupport::TempWorkDir work;
    InstalledPrompts prompts;
    InstalledSwitcher switcher;
    QPointer<TQuotation> window;
};
