// Which database every connection opens: the server that QUOTE_DATABASE names, else the one
// the SampleQuotation settings name, else data.mdb in the current folder.
#include <QSettings>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "server_fixture.h"

namespace {

// The customers a connection sees (the server's sample has five, the file none), or its error.
QString CustomersSeen() {
    TADOConnection database;
    database.SetConnectionString(Connections::kReadWrite);
    TADOQuery query;
    query.SetConnection(&database);
    query.SQL().Add("select * from customer");
    const QString error = ErrorOf([&] { query.Open(); });
    return error.isEmpty() ? QString::number(query.RecordCount()) : error;
}

}  // namespace

TEST(ServerSettingTest, TheVariableWinsOverTheSettingAndNeitherMeansTheFile) {
    testsupport::TempWorkDir work;
    work.createDataMdb(false);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const testsupport::ServerDatabase server(RequiredTestServer(), true);
    const QString good = server.socketConnection();
    const QString wrong = good + " dbname=no_such_database";  // the later dbname counts
    struct Case {
        const char* what;
        QString variable;
        QString setting;
        QString expected;  // customers seen, or the start of the error
    };
    const Case cases[] = {
        {.what = "the variable alone", .variable = good, .setting = "", .expected = "5"},
        {.what = "the variable over the setting",
         .variable = good,
         .setting = wrong,
         .expected = "5"},
        {.what = "the setting alone", .variable = "", .setting = good, .expected = "5"},
        {.what = "a blank variable counts as none",
         .variable = "  ",
         .setting = good,
         .expected = "5"},
        {.what = "a setting naming a missing database",
         .variable = "",
         .setting = wrong,
         .expected = "Cannot connect to database no_such_database"},
        {.what = "neither: data.mdb", .variable = "", .setting = "", .expected = "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                               kSettingsOrganisation);
            if (c.setting.isEmpty()) {
                settings.remove(kServerConnectionKey);
            } else {
                settings.setValue(kServerConnectionKey, c.setting);
            }
        }
        const testsupport::ScopedEnvironment variable(kServerConnectionVariable, c.variable);
        const QString seen = CustomersSeen();
        EXPECT_TRUE(seen.startsWith(c.expected)) << seen.toStdString();
    }
}

// A suite run on the server gets a fresh copy of the sample database per fixture, and the
// variable is gone again afterwards.
TEST(ServerSettingTest, EachFixtureOnTheTestServerStartsFromTheSampleRows) {
    testsupport::TempWorkDir work;
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        const testsupport::ServerWhenNamed server = testsupport::UseTestServerWhenNamed(true);
        ASSERT_TRUE(server.database) << "QUOTE_TEST_POSTGRES names no test server";
        EXPECT_EQ(CustomersSeen(), "5");
        server.database->run("INSERT INTO customer (cust_no) VALUES ('S006')");
        EXPECT_EQ(CustomersSeen(), "6");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kServerConnectionVariable));
}
