#pragma once
// A data.mdb in a temporary folder, one query on it behind one data source, and a shown,
// active window to put bound controls on. Prompts and input-method switches are recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"
#include "engine/Databases.h"
#include "support/clerk_hands.h"
#include "support/installed_services.h"
#include "support/temp_database.h"
#include "support/testkit/QtPrinters.h"

class ControlsTest : public ::testing::Test, protected ClerkHands {
  protected:
    ControlsTest() {
        work.createDataMdb();
        connection.SetConnectionString(Connections::kReadWrite);
        connection.SetMode(TConnectMode::cmReadWrite);
        query.setObjectName("ADOQuery1");
        query.SetConnection(&connection);
        source.SetDataSet(&query);
        new QVBoxLayout(&window);
        window.resize(640, 420);
    }

    void Open(const QString& sql) {
        query.SQL().Clear();
        query.SQL().Add(sql);
        query.Open();
    }

    // The quotation lines as the detail of the fixture's query (on the headers), behind a data
    // source of their own.
    void LinkLines(TADODataSet& lines, TDataSource& linesSource) {
        lines.setObjectName("ADODataSet1");
        lines.SetConnection(&connection);
        lines.SetCommandText("select * from QuoDilate");
        lines.SetDataSource(&source);
        lines.SetMasterFields("Cust_no;Quotation_number");
        linesSource.SetDataSet(&lines);
    }

    template <class Control>
    Control* Place(Control* control) {
        window.layout()->addWidget(control);
        return control;
    }

    void ShowWindow() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // What the file holds now, read through a connection of its own.
    QStringList Stored(const QString& sql) const {
        return testsupport::ReadColumn(work.filePath("data.mdb"), sql);
    }

    QString Field(const QString& name) const { return query.FieldByName(name).AsString(); }

    testsupport::TempWorkDir work;
    InstalledPrompts prompts;
    InstalledSwitcher switcher;
    Databases databases = Databases::File();
    TADOConnection connection{databases};
    TADOQuery query;
    TDataSource source;
    QWidget window;
};
