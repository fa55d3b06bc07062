// Which database every connection opens: the server that QUOTE_DATABASE names, else the one
// the SampleQuotation settings name, else data.mdb in the current folder.
#include <QDir>
#include <QFile>
#include <QSettings>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "server_fixture.h"

namespace {

// The customers a connection sees (the server's sample has five, the file none), or its error.
QString CustomersSeen() {
    Databases databases = Databases::Choose();
    TADOConnection database(databases);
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

namespace {

// Writes the user's settings file by hand, as the README shows: one line under [database].
void WriteSettingLine(const QString& line) {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation);
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("[database]\n" + line + "\n").toUtf8());
}

QString SettingsFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation)
        .fileName();
}

}  // namespace

// Whatever a connection string holds comes back whole, as written.
TEST(ServerSettingTest, TheSettingIsReadAsWritten) {
    testsupport::TempWorkDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const testsupport::ScopedEnvironment none(kServerConnectionVariable, QString());
    const QString cases[] = {
        "host=office-a,office-b dbname=quote target_session_attrs=read-write",
        "host=office dbname=quote options='-c search_path=quote;x'",
        "host=office dbname=quote application_name='front desk, \\'left\\''",
        "postgresql://clerk%40office@office:5432/quote?sslmode=require&application_name=a,b",
        "service=quote",
    };
    for (const QString& written : cases) {
        SCOPED_TRACE(written.toStdString());
        WriteSettingLine("connection=" + written);
        EXPECT_EQ(ConfiguredServerConnection(), std::optional<QString>(written));
        WriteSettingLine("connection = \"" + QString(written).replace("\\", "\\\\") + "\"");
        EXPECT_EQ(ConfiguredServerConnection(), std::optional<QString>(written))
            << "as QSettings writes it, in quotes";
    }
}

// The setting is found where QSettings finds it: the user's own file first, else the machine's
// in each folder of XDG_CONFIG_DIRS in turn; a byte-order mark and a repeated line (the last
// counts) read as QSettings reads them.
TEST(ServerSettingTest, TheSettingIsFoundWhereQSettingsWouldFindIt) {
    testsupport::TempWorkDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.filePath("user"));
    const testsupport::ScopedEnvironment none(kServerConnectionVariable, QString());
    const testsupport::ScopedEnvironment machine(
        "XDG_CONFIG_DIRS", work.filePath("first") + ":" + work.filePath("second"));
    const auto write = [&](const QString& folder, const QByteArray& text) {
        QDir().mkpath(work.filePath(folder));
        QFile file(work.filePath(folder + "/SampleQuotation.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    EXPECT_EQ(ConfiguredServerConnection(), std::nullopt);
    write("second", "[database]\nconnection=service=second\n");
    EXPECT_EQ(ConfiguredServerConnection(), std::optional<QString>("service=second"));
    write("first", "[database] ; the office\r\nconnection=service=first\r\n");
    EXPECT_EQ(ConfiguredServerConnection(), std::optional<QString>("service=first"));
    write("user",
          "\xEF\xBB\xBF[database]\nconnection=service=old\n[other]\nconnection=x\n"
          "[database]\nconnection=service=new\n");
    EXPECT_EQ(ConfiguredServerConnection(), std::optional<QString>("service=new"));
}

// A comma in the setting reaches the server: libpq's form for more than one host.
TEST(ServerSettingTest, ASettingWithACommaReachesTheServer) {
    testsupport::TempWorkDir work;
    work.createDataMdb(false);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const testsupport::ScopedEnvironment none(kServerConnectionVariable, QString());
    const testsupport::ServerDatabase server(RequiredTestServer(), true);
    const QString socket = RequiredTestServer().socket;
    WriteSettingLine("connection=" + server.socketConnection() + " host=" + socket + "," + socket);
    EXPECT_EQ(CustomersSeen(), "5");
}

// A setting that is there but cannot be used stops the connection with a sentence naming it
// and its file, and the local data.mdb is never opened instead.
TEST(ServerSettingTest, AnUnusableSettingNeverFallsBackToTheFile) {
    testsupport::TempWorkDir work;
    work.createDataMdb(false);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const testsupport::ScopedEnvironment none(kServerConnectionVariable, QString());
    QFile mdb(work.filePath("data.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::ReadOnly));
    const QByteArray before = mdb.readAll();
    mdb.close();
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"connection=", "is empty"},
        {"connection=   ", "is empty"},
        {"connection=host=office dbname", "is not a PostgreSQL connection string"},
        {"connection=host=office password=secret7", "holds a password"},
        {"connection=postgresql://clerk:secret7@office/quote", "holds a password"},
        {"connection=host=office sslpassword=secret7", "holds a sslpassword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettingLine(c.line);
        const QString seen = CustomersSeen();
        EXPECT_TRUE(
            seen.startsWith("The setting database/connection in " + SettingsFile() + " " + c.why))
            << seen.toStdString();
        EXPECT_FALSE(seen.contains("secret7")) << seen.toStdString();
    }
    ASSERT_TRUE(mdb.open(QIODevice::ReadOnly));
    EXPECT_EQ(mdb.readAll(), before) << "data.mdb untouched";
}

// The wait for the server is a whole number of seconds; any other text is refused by name.
TEST(ServerSettingTest, TheWaitForTheServerIsANumberOfSeconds) {
    testsupport::TempWorkDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const testsupport::ServerDatabase server(RequiredTestServer(), true);
    const testsupport::ScopedEnvironment none(kServerConnectionVariable, QString());
    const QString connection = "connection=" + server.clerkConnection();
    WriteSettingLine(connection);
    EXPECT_EQ(ConfiguredServerWait(), std::chrono::seconds(30));
    WriteSettingLine(connection + "\ntimeout=5");
    EXPECT_EQ(ConfiguredServerWait(), std::chrono::seconds(5));
    EXPECT_EQ(CustomersSeen(), "5");
    for (const char* wrong : {"0", "half a minute", "", "99999"}) {
        SCOPED_TRACE(wrong);
        WriteSettingLine(connection + "\ntimeout=" + wrong);
        EXPECT_TRUE(CustomersSeen().startsWith("The setting database/timeout in " + SettingsFile() +
                                               " is not a number of seconds"));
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
