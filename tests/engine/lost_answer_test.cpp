// The server's answer to a save lost on the way after the server stored it: the clerk is told
// the connection was lost, saves again, and the row is stored once, with no conflict reported.
// A proxy between the data sets and the server throws the answer away and closes the link.
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <functional>
#include <string>
#include <vector>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"
#include "engine/Databases.h"
#include "server_fixture.h"
#include "support/fault_proxy.h"
#include "support/first_row.h"

namespace {

// Data sets as the windows hold them, on a connection through the proxy: the customers, and
// the headers with their lines.
struct Desk {
    explicit Desk(const QString& connection) : variable(kServerConnectionVariable, connection) {
        link.SetConnectionString(Connections::kReadWrite);
        link.SetMode(TConnectMode::cmReadWrite);
        customers.setObjectName("ADOQuery1");
        customers.SetConnection(&link);
        customers.SQL().Add("select * from customer");
        customers.Open();
        master.setObjectName("ADODataSetMaster");
        master.SetConnection(&link);
        master.SetCommandText(Queries::kHeadersByCustomer);
        masterSource.SetDataSet(&master);
        master.Open();
        detail.setObjectName("ADODataSetDilate");
        detail.SetConnection(&link);
        detail.SetDataSource(&masterSource);
        detail.SetMasterFields(Queries::kLineMasterFields);
        detail.SetCommandText(Queries::kAllLines);
        detail.Open();
    }
    void Type(TCustomADODataSet& set, const char* field, const QString& text) {
        set.FieldByName(field).SetAsString(text);
    }

    testsupport::ScopedEnvironment variable;
    Databases databases = Databases::Choose();  // as a workstation started with the variable
    TADOConnection link{databases};
    TADOQuery customers;
    TADODataSet master;
    TDataSource masterSource;
    TADODataSet detail;
};

class LostAnswerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    }
    QString ThroughProxy() const {
        return proxy.throughProxy(database.tcpConnection(database.server().password));
    }
    void SetWait(int seconds) const {
        QFile settings(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation)
                .fileName());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[database]\ntimeout=%1\n").arg(seconds).toUtf8());
    }

    testsupport::TempWorkDir work;
    testsupport::ServerDatabase database{RequiredTestServer(), true};
    testsupport::FaultProxy proxy{database.server().port.toUShort()};
};

struct LostCase {
    const char* what;
    // The commands whose answer is lost, each in a run of its own: a save is one transaction,
    // so an answer lost before its COMMIT left nothing stored, and one lost after it, all.
    std::vector<const char*> lostCommands;
    std::function<void(Desk&)> type;
    std::function<void(Desk&)> save;
    const char* storedQuery;  // what the server holds afterwards
    QStringList stored;
};

const LostCase kLostCases[] = {
    {.what = "a new customer",
     .lostCommands = {"INSERT", "COMMIT"},
     .type =
         [](Desk& d) {
             d.customers.Append();
             d.Type(d.customers, "cust_no", "S100");
             d.Type(d.customers, "cust_name", "新客戶");
         },
     .save = [](Desk& d) { d.customers.Post(); },
     .storedQuery = "SELECT cust_no || '/' || cust_name FROM customer WHERE cust_no >= 'S1'",
     .stored = {"S100/新客戶"}},
    {.what = "a line of a stored header",
     .lostCommands = {"INSERT", "COMMIT"},
     .type =
         [](Desk& d) {
             d.detail.Append();
             d.Type(d.detail, "name_number", "L-ONE");
         },
     .save = [](Desk& d) { d.detail.Post(); },
     .storedQuery = "SELECT \"Cust_no\" || '/' || quotation_number FROM \"QuoDilate\" "
                    "WHERE name_number = 'L-ONE'",
     .stored = {"S001/Q2026001"}},
    {.what = "a new header with its line, in one transaction",
     .lostCommands = {"COMMIT"},
     .type =
         [](Desk& d) {
             d.master.Append();
             d.Type(d.master, "Cust_no", "S005");
             d.Type(d.master, "quotation_number", "Q-LOST");
             d.detail.Append();
             d.Type(d.detail, "name_number", "L-TWO");
             d.detail.Post();  // held for the header
         },
     .save = [](Desk& d) { d.master.Post(); },
     .storedQuery = "SELECT 'header ' || quotation_number FROM \"Quomaster\" WHERE "
                    "quotation_number = 'Q-LOST' UNION ALL SELECT 'line ' || quotation_number "
                    "FROM \"QuoDilate\" WHERE name_number = 'L-TWO'",
     .stored = {"header Q-LOST", "line Q-LOST"}},
    {.what = "a changed customer",
     .lostCommands = {"UPDATE", "COMMIT"},
     .type =
         [](Desk& d) {
             d.customers.Edit();
             d.Type(d.customers, "cust_name", "改過的名");
         },
     .save = [](Desk& d) { d.customers.Post(); },
     .storedQuery = "SELECT cust_name FROM customer WHERE cust_no = 'S001'",
     .stored = {"改過的名"}},
    {.what = "a changed header with a new line, in one transaction",
     .lostCommands = {"COMMIT"},
     .type =
         [](Desk& d) {
             d.master.Edit();
             d.Type(d.master, "pay_mode", "月結");
             d.detail.Append();
             d.Type(d.detail, "name_number", "L-THREE");
             d.detail.Post();
         },
     .save = [](Desk& d) { d.master.Post(); },
     .storedQuery = "SELECT 'header ' || pay_mode FROM \"Quomaster\" WHERE \"Cust_no\" = "
                    "'S001' AND quotation_number = 'Q2026001' UNION ALL SELECT 'line ' || "
                    "quotation_number FROM \"QuoDilate\" WHERE name_number = 'L-THREE'",
     .stored = {"header 月結", "line Q2026001"}},
    {.what = "a deleted customer",
     .lostCommands = {"DELETE"},  // a delete is a statement of its own
     .type = [](Desk& d) { d.customers.Last(); },
     .save = [](Desk& d) { d.customers.Delete(); },
     .storedQuery = "SELECT cust_no FROM customer ORDER BY cust_no",
     .stored = {"S001", "S002", "S003", "S004"}},
};

TEST_F(LostAnswerTest, ASaveWhoseAnswerWasLostIsStoredOnceWhenSavedAgain) {
    for (const LostCase& c : kLostCases) {
        for (const char* lostCommand : c.lostCommands) {
            SCOPED_TRACE(std::string(c.what) + ", the answer to " + lostCommand + " lost");
            const testsupport::ServerDatabase fresh(database.server(), true);
            Desk desk(proxy.throughProxy(fresh.tcpConnection(fresh.server().password)));
            c.type(desk);
            const int fired = proxy.faultsFired();
            proxy.dropAfterReply(lostCommand);
            const QString lost = ErrorOf([&] { c.save(desk); });
            ASSERT_EQ(proxy.faultsFired(), fired + 1);
            EXPECT_TRUE(lost.startsWith("The connection to database " + fresh.name()))
                << lost.toStdString();
            EXPECT_EQ(ErrorOf([&] { c.save(desk); }), "") << "saved again: no conflict";
            EXPECT_EQ(fresh.column(c.storedQuery), c.stored);
            EXPECT_EQ(desk.customers.State(), dsBrowse);
            EXPECT_EQ(desk.master.State(), dsBrowse);
            EXPECT_EQ(desk.detail.State(), dsBrowse);
            EXPECT_FALSE(desk.detail.HoldsRows());
        }
    }
}

// What the clerk types between a lost save and the next one is stored with the row the lost
// save stored, for a new row and for a change, and the window goes on with that row: changed and
// deleted afterwards without a conflict, never stored twice.
TEST_F(LostAnswerTest, WhatIsTypedAfterALostSaveIsStoredWithIt) {
    Desk desk(ThroughProxy());
    desk.customers.Append();
    desk.Type(desk.customers, "cust_no", "S200");
    proxy.dropAfterReply("COMMIT");
    const QString lost = ErrorOf([&] { desk.customers.Post(); });
    EXPECT_TRUE(lost.startsWith("The connection to database")) << lost.toStdString();
    EXPECT_EQ(database.column("SELECT cust_no FROM customer WHERE cust_no = 'S200'"),
              QStringList{"S200"})
        << "stored, its answer lost";
    desk.Type(desk.customers, "cust_name", "typed after the loss");
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), "");
    EXPECT_EQ(database.column("SELECT cust_name FROM customer WHERE cust_no = 'S200'"),
              QStringList{"typed after the loss"});
    EXPECT_EQ(desk.customers.FieldByName("cust_name").AsString(), "typed after the loss");

    desk.customers.Edit();
    desk.Type(desk.customers, "tel1", "111");
    proxy.dropAfterReply("COMMIT");
    EXPECT_NE(ErrorOf([&] { desk.customers.Post(); }), "");
    desk.Type(desk.customers, "tel1", "");  // put back, and another column typed
    desk.Type(desk.customers, "fax", "222");
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), "") << "no conflict with itself";
    EXPECT_EQ(database.column("SELECT coalesce(tel1, '-') || '/' || fax FROM customer WHERE "
                              "cust_no = 'S200'"),
              QStringList{"-/222"});

    EXPECT_EQ(ErrorOf([&] { desk.customers.Delete(); }), "");
    EXPECT_EQ(database.column("SELECT cust_no FROM customer WHERE cust_no = 'S200'"),
              QStringList{});
}

// Another workstation changed the row a lost insert stored: what the clerk typed since is
// refused as a conflict, and the other change stays.
TEST_F(LostAnswerTest, AChangeMadeByAnotherAfterALostInsertIsNotOverwritten) {
    Desk desk(ThroughProxy());
    desk.customers.Append();
    desk.Type(desk.customers, "cust_no", "S201");
    proxy.dropAfterReply("COMMIT");
    EXPECT_NE(ErrorOf([&] { desk.customers.Post(); }), "");
    database.run("UPDATE customer SET cust_name = 'theirs' WHERE cust_no = 'S201'");
    desk.Type(desk.customers, "cust_name", "mine");
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), QString::fromUtf8(kRowCannotBeLocated));
    EXPECT_EQ(database.column("SELECT cust_name FROM customer WHERE cust_no = 'S201'"),
              QStringList{"theirs"});
}

// A save whose wait was given up (the link silent after the server stored it) is found done
// when saved again: a change, a delete.
TEST_F(LostAnswerTest, ASaveWhoseWaitWasGivenUpIsFoundDoneWhenSavedAgain) {
    SetWait(2);
    struct Case {
        const char* what;
        const char* stalled;
        std::function<void(Desk&)> save;
        const char* storedQuery;
        QStringList stored;
    };
    const Case cases[] = {
        {.what = "a change",
         .stalled = "COMMIT",
         .save =
             [](Desk& d) {
                 if (d.customers.State() != dsEdit) {
                     d.customers.Edit();
                     d.Type(d.customers, "tel1", "stalled");
                 }
                 d.customers.Post();
             },
         .storedQuery = "SELECT tel1 FROM customer WHERE cust_no = 'S001'",
         .stored = {"stalled"}},
        {.what = "a delete",
         .stalled = "DELETE",
         .save =
             [](Desk& d) {
                 d.customers.Locate("cust_no", "S005");
                 d.customers.Delete();
             },
         .storedQuery = "SELECT count(*) FROM customer WHERE cust_no = 'S005'",
         .stored = {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::ServerDatabase fresh(database.server(), true);
        Desk desk(proxy.throughProxy(fresh.tcpConnection(fresh.server().password)));
        proxy.stallAfter(c.stalled);
        const QString stalled = ErrorOf([&] { c.save(desk); });
        proxy.releaseStall();
        EXPECT_TRUE(stalled.contains("gave no answer within 2 seconds")) << stalled.toStdString();
        EXPECT_EQ(ErrorOf([&] { c.save(desk); }), "") << "saved again: no conflict";
        EXPECT_EQ(fresh.column(c.storedQuery), c.stored);
    }
}

// Another workstation changed the row after the lost change was stored: saving again is a real
// conflict, refused, and the other change stays.
TEST_F(LostAnswerTest, AChangeMadeByAnotherAfterTheLostOneIsNotOverwritten) {
    Desk desk(ThroughProxy());
    desk.customers.Edit();
    desk.Type(desk.customers, "tel1", "111");
    proxy.dropAfterReply("COMMIT");
    EXPECT_NE(ErrorOf([&] { desk.customers.Post(); }), "");
    database.run("UPDATE customer SET tel1 = '222' WHERE cust_no = 'S001'");
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), QString::fromUtf8(kRowCannotBeLocated));
    EXPECT_EQ(database.column("SELECT tel1 FROM customer WHERE cust_no = 'S001'"),
              QStringList{"222"});
}

// A link that goes silent after the save was sent is given up at the limit; the row the server
// did store is then found again, not stored twice.
TEST_F(LostAnswerTest, AStalledLinkIsGivenUpAtTheLimitAndTheSaveStoredOnce) {
    SetWait(2);
    Desk desk(ThroughProxy());
    desk.customers.Append();
    desk.Type(desk.customers, "cust_no", "S300");
    proxy.stallAfter("COMMIT");
    QElapsedTimer clock;
    clock.start();
    const QString stalled = ErrorOf([&] { desk.customers.Post(); });
    const qint64 waited = clock.elapsed();
    proxy.releaseStall();
    EXPECT_TRUE(stalled.contains("gave no answer within 2 seconds")) << stalled.toStdString();
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 6000);
    EXPECT_EQ(desk.customers.State(), dsInsert) << "the row stays as typed";
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), "");
    EXPECT_EQ(database.column("SELECT cust_no FROM customer WHERE cust_no = 'S300'"),
              QStringList{"S300"});
}

// A fetch streams on a session of its own: while its answer is held up, an open that waits for
// nothing has returned, the connection's writes go through, and only what needs the rows waits,
// at most the limit. A fetch opened afterwards streams on a fresh session.
TEST_F(LostAnswerTest, AFetchWhoseSessionFallsSilentHoldsNothingElseUp) {
    SetWait(2);
    Desk desk(ThroughProxy());
    TADOQuery search;
    search.setObjectName("ADOQuery2");
    search.SetConnection(&desk.link);
    search.SetExecuteOptions(eoAsyncFetchNonBlocking);
    proxy.stallAfter("SELECT row_no");
    QElapsedTimer clock;
    clock.start();
    OpenSearch(search, Searches::CustomersByNumber("S00"));
    EXPECT_LT(clock.elapsed(), 1000) << "the open waited for the held-up answer";
    EXPECT_TRUE(search.Active());
    EXPECT_EQ(search.RecNo(), -1);

    desk.customers.Append();
    desk.Type(desk.customers, "cust_no", "S310");
    clock.restart();
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), "");
    EXPECT_LT(clock.elapsed(), 1000) << "the write waited for the fetch";

    clock.restart();
    const QString stalled = ErrorOf([&] { search.RecordCount(); });
    EXPECT_TRUE(stalled.contains("gave no answer within 2 seconds")) << stalled.toStdString();
    EXPECT_GE(clock.elapsed(), 1900);
    proxy.releaseStall();

    OpenSearch(search, Searches::CustomersByNumber("S31"));
    testsupport::AwaitFirstRow(search);
    EXPECT_EQ(search.FieldByName("cust_no").AsString(), "S310");
    EXPECT_EQ(search.RecordCount(), 1);
}

// A program is told when a command waits for the server longer than a moment, and when the
// wait ends, error or not (it shows the wait cursor meanwhile); quick answers tell nothing.
TEST_F(LostAnswerTest, ALongWaitIsToldWhileItLasts) {
    SetWait(2);
    std::vector<bool> told;
    Databases databases = Databases::Server(ThroughProxy(), std::chrono::seconds(2),
                                            [&told](bool waiting) { told.push_back(waiting); });
    const std::shared_ptr<const DatabaseEngine> engine = databases.open(kDataMdb);
    const RowTarget target{engine->fetch("select * from customer", {}).table, {"cust_no"}};
    engine->insertRow(target, {0}, {QStringLiteral("S400")}, NewWriteKey());
    EXPECT_EQ(told, std::vector<bool>{}) << "answered at once";

    proxy.stallAfter("INSERT");
    const QString stalled =
        ErrorOf([&] { engine->insertRow(target, {0}, {QStringLiteral("S401")}, NewWriteKey()); });
    proxy.releaseStall();
    EXPECT_TRUE(stalled.contains("gave no answer within 2 seconds")) << stalled.toStdString();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// A write key column an administrator added by hand without its unique index turns nothing
// off: new rows are stored as on a database without the column.
TEST_F(LostAnswerTest, AWriteKeyWithoutItsUniqueIndexStopsNoSave) {
    database.run("ALTER TABLE quote_rows.customer DROP CONSTRAINT customer_write_key_key");
    Desk desk(ThroughProxy());
    desk.customers.Append();
    desk.Type(desk.customers, "cust_no", "S500");
    EXPECT_EQ(ErrorOf([&] { desk.customers.Post(); }), "");
    EXPECT_EQ(database.column("SELECT cust_no FROM customer WHERE cust_no = 'S500'"),
              QStringList{"S500"});
}

}  // namespace
