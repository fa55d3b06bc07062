// The server's failures as a clerk meets them: one sentence naming the server and the
// database, never the password; a lost connection fails one command and the next works.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <functional>
#include <thread>

#include "data/QueryCatalogue.h"
#include "server_fixture.h"
#include "support/failures.h"

namespace {

std::shared_ptr<const DatabaseEngine> OpenOn(const QString& connection) {
    const testsupport::ScopedEnvironment variable(kServerConnectionVariable, connection);
    return OpenAsStarted(kDataMdb);
}

}  // namespace

TEST(ServerMessageTest, FailuresNameServerAndDatabaseButNeverThePassword) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const testsupport::TestServer& server = database.server();
    // Made from a schema before the rows had numbers: the file's tables, no quote_rows.
    const testsupport::ServerDatabase older(server, false);
    older.run("DROP SCHEMA quote_rows CASCADE; CREATE TABLE customer (cust_no varchar(10))");
    const QString atTcp = "the database server at 127.0.0.1 port " + server.port;
    // A login granted the public tables only, not the stored rows behind them; and one that
    // is in no group at all.
    const QString viewer = database.name() + "_viewer";
    database.run(QStringLiteral("CREATE ROLE %1 LOGIN; GRANT CONNECT ON DATABASE %2 TO %1; "
                                "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
                                "public TO %1")
                     .arg(viewer, database.name()));
    const QString stranger = database.name() + "_stranger";
    database.run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(stranger));
    // The lines' table dropped, view and stored rows.
    database.run(
        "DROP VIEW public.\"QuoDilate\" CASCADE; DROP TABLE quote_rows.\"QuoDilate\" CASCADE");
    const auto dropStranger =
        qScopeGuard([&] { database.run(QStringLiteral("DROP ROLE %1").arg(stranger)); });
    const auto dropViewer = qScopeGuard(
        [&] { database.run(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(viewer)); });
    const QString viewerConnection =
        database.socketConnection() + " user=" + viewer;  // the last wins
    struct Case {
        const char* what;
        QString connection;
        QString sql = {};  // run once connected
        QStringList expected;
        FailureKind kind;
    };
    // A port whose host takes the link and never answers: nothing accepts it.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const auto closeSilent = qScopeGuard([&] { close(silent); });
    const Case cases[] = {
        {.what = "a wrong password",
         .connection = database.tcpConnection("wrong-secret"),
         .expected = {"Cannot connect to database " + database.name(), atTcp,
                      "refused the user name or password"},
         .kind = FailureKind::NoRight},
        {.what = "a wrong password of one letter, found in the server's words",
         .connection = database.tcpConnection("d"),
         .expected = {"Cannot connect to database " + database.name(), atTcp,
                      "refused the user name or password"},
         .kind = FailureKind::NoRight},
        {.what = "a wrong password in a URI",
         .connection = QStringLiteral("postgresql://%1:wrong-secret@127.0.0.1:%2/%3")
                           .arg(server.clerk, server.port, database.name()),
         .expected = {"Cannot connect to database " + database.name(), atTcp,
                      "refused the user name or password"},
         .kind = FailureKind::NoRight},
        {.what = "a port where no server listens",
         .connection = QStringLiteral("host=127.0.0.1 port=1 dbname=%1 user=%2 password=%3")
                           .arg(database.name(), server.clerk, server.password),
         .expected = {"Cannot connect to database " + database.name(),
                      "the database server at 127.0.0.1 port 1", "cannot be reached"},
         .kind = FailureKind::ConnectionLost},
        {.what = "a port that takes the link and never answers",
         .connection = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 connect_timeout=2")
                           .arg(ntohs(address.sin_port))
                           .arg(database.name(), server.clerk),
         .expected = {"Cannot connect to database " + database.name(),
                      "the server gave no answer within 2 seconds"},
         .kind = FailureKind::ConnectionLost},
        {.what = "a database that does not exist",
         .connection = database.socketConnection() + " dbname=no_such_database",
         .expected = {"Cannot connect to database no_such_database",
                      "there is no such database on the server"},
         .kind = FailureKind::NotFound},
        {.what = "a missing table over TCP",
         .connection = database.tcpConnection(server.password),
         .sql = Queries::kAllLines,
         .expected = {"does not exist in database " + database.name(), atTcp, "QuoDilate"},
         .kind = FailureKind::NotFound},
        {.what = "a missing table over the socket",
         .connection = database.socketConnection(),
         .sql = Queries::kAllLines,
         .expected = {"does not exist in database " + database.name(),
                      "the database server on the socket in " + server.socket + " port " +
                          server.port},
         .kind = FailureKind::NotFound},
        {.what = "a command that is none of the program's queries",
         .connection = database.socketConnection(),
         .sql = "select * from no_such_table",
         .expected = {"The command \"select * from no_such_table\" is none of the program's"},
         .kind = FailureKind::Other},
        {.what = "a database made from an older schema",
         .connection = older.socketConnection(),
         .sql = "select * from customer",
         .expected = {"does not exist in database " + older.name(), "db/postgresql/schema.sql",
                      "quote_rows"},
         .kind = FailureKind::NotFound},
        {.what = "a login without rights to the stored rows",
         .connection = viewerConnection,
         .sql = "select * from customer",
         .expected = {"User " + viewer + " has no right", "database " + database.name(),
                      "GRANT quote_clerk TO " + viewer, "permission denied"},
         .kind = FailureKind::NoRight},
        {.what = "a login in no group",
         .connection = database.socketConnection() + " user=" + stranger,
         .expected = {"Cannot connect to database " + database.name(), "may not connect to it",
                      "member of quote_clerk"},
         .kind = FailureKind::NoRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::Failure failure = testsupport::FailureOf([&] {
            const auto engine = OpenOn(c.connection);
            engine->fetch(c.sql, {});
        });
        const QString& error = failure.message;
        EXPECT_EQ(failure.kind, c.kind) << error.toStdString();
        for (const QString& part : c.expected) {
            EXPECT_TRUE(error.contains(part))
                << error.toStdString() << "\nlacks " << part.toStdString();
        }
        EXPECT_FALSE(error.contains("wrong-secret")) << error.toStdString();
        EXPECT_FALSE(error.contains(server.password)) << error.toStdString();
        EXPECT_FALSE(error.contains(c.connection)) << error.toStdString();
    }
}

// A database that keeps its texts in another encoding is refused at connect, with the way to
// make a right one.
TEST(ServerMessageTest, ADatabaseNotInUtf8IsRefused) {
    const testsupport::ServerDatabase database(RequiredTestServer(), false);
    const QString ascii = database.name() + "_ascii";
    database.run(QStringLiteral("CREATE DATABASE %1 ENCODING 'SQL_ASCII' TEMPLATE template0 "
                                "LC_COLLATE 'C' LC_CTYPE 'C'")
                     .arg(ascii));
    const auto drop = qScopeGuard([&] { database.run("DROP DATABASE " + ascii); });
    const QString error =
        ErrorOf([&] { OpenOn(database.socketConnection() + " dbname=" + ascii); });
    EXPECT_TRUE(error.startsWith("Database " + ascii)) << error.toStdString();
    EXPECT_TRUE(error.contains("SQL_ASCII, not UTF-8")) << error.toStdString();
    EXPECT_TRUE(error.contains("createdb -E UTF8 -T template0")) << error.toStdString();
}

// The database is made anew under the same name, in another encoding, while a program has it
// open: the session made again to reach it is refused like a first connection, every time,
// and nothing is read from it.
TEST(ServerMessageTest, ADatabaseMadeAnewNotInUtf8IsRefusedOnReconnect) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const auto engine = OpenOn(database.clerkConnection());
    ASSERT_EQ(engine->fetch("select * from customer", {}).rows.size(), 5u);
    const testsupport::ServerDatabase admin(RequiredTestServer(), false);
    admin.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
              database.name() + "'");
    admin.run("DROP DATABASE " + database.name());
    admin.run(QStringLiteral("CREATE DATABASE %1 ENCODING 'SQL_ASCII' TEMPLATE template0 "
                             "LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(database.name()));
    admin.run("GRANT CONNECT ON DATABASE " + database.name() + " TO quote_clerk");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString error = ErrorOf([&] { engine->fetch(Queries::kAllCustomers, {}); });
        if (error.startsWith("The connection to database")) {
            continue;  // the command that met the old session's end
        }
        EXPECT_TRUE(error.contains("SQL_ASCII, not UTF-8")) << error.toStdString();
    }
    EXPECT_TRUE(ErrorOf([&] { engine->fetch(Queries::kAllCustomers, {}); }).contains("not UTF-8"));
}

// The server restarted, then stopped and started again, under an open engine: the command
// that meets the lost connection fails with a clear sentence, never a crash, and the next
// one connects anew and works.
TEST(ServerRestartTest, ALostConnectionFailsOneCommandAndTheNextReconnects) {
    const testsupport::PrivateTestServer owned(
        QDir(RequiredTestServer().folder)
            .filePath(QStringLiteral("restart-%1").arg(QCoreApplication::applicationPid())));
    const testsupport::ServerDatabase database(owned.server(), true);
    const auto engine = OpenOn(database.socketConnection());
    const FetchResult customers = engine->fetch("select * from customer", {});
    const RowTarget target{customers.table, {"cust_no"}};
    int added = 0;
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case commands[] = {
        {.what = "a fetch", .command = [&] { engine->fetch("select * from customer", {}); }},
        {.what = "an insert",
         .command =
             [&] {
                 engine->insertRow(target, {0}, {QStringLiteral("R%1").arg(added + 1)},
                                   NewWriteKey());
                 ++added;
             }},
    };
    const QString place = "the database server on the socket in " + owned.server().socket;
    for (const Case& c : commands) {
        SCOPED_TRACE(c.what);
        owned.restart();
        const testsupport::Failure failure = testsupport::FailureOf(c.command);
        const QString& lost = failure.message;
        EXPECT_EQ(failure.kind, FailureKind::ConnectionLost);
        EXPECT_TRUE(
            lost.startsWith("The connection to database " + database.name() + " on " + place))
            << lost.toStdString();
        EXPECT_EQ(ErrorOf(c.command), "");

        owned.halt();
        EXPECT_TRUE(ErrorOf(c.command).startsWith("The connection to database"));
        const testsupport::Failure refused = testsupport::FailureOf(c.command);
        const QString& down = refused.message;
        EXPECT_EQ(refused.kind, FailureKind::ConnectionLost);
        EXPECT_TRUE(
            down.startsWith("Cannot connect to database " + database.name() + " on " + place))
            << down.toStdString();
        owned.restart();
        EXPECT_EQ(ErrorOf(c.command), "");
    }
    EXPECT_EQ(engine->fetch("select * from customer", {}).rows.size(), 5u + added);
}

// The connection is lost between two writes of one unit: the unit fails whole (its first write
// went with the old session), and the next unit connects anew.
TEST(ServerRestartTest, AConnectionLostInsideAUnitStoresNoneOfIt) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const auto engine = OpenOn(database.socketConnection());
    const RowTarget target{engine->fetch("select * from customer", {}).table, {"cust_no"}};
    const QString lost = ErrorOf([&] {
        WriteUnit unit(*engine);
        engine->insertRow(target, {0}, {QString("L1")}, NewWriteKey());
        database.run(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        engine->insertRow(target, {0}, {QString("L2")}, NewWriteKey());
        unit.commit();
    });
    EXPECT_TRUE(lost.startsWith("The connection to database " + database.name()))
        << lost.toStdString();
    EXPECT_EQ(ErrorOf([&] {
                  WriteUnit unit(*engine);
                  engine->insertRow(target, {0}, {QString("L3")}, NewWriteKey());
                  unit.commit();
              }),
              "");
    EXPECT_EQ(database.column("SELECT cust_no FROM customer WHERE cust_no LIKE 'L%'"),
              QStringList{"L3"});
}

// A server that stops answering while its host still acknowledges (every process frozen) is
// given up at the limit of the setting database/timeout, and the next command connects anew.
TEST(ServerRestartTest, AServerThatStopsAnsweringIsGivenUpAtTheLimit) {
    const testsupport::PrivateTestServer owned(
        QDir(RequiredTestServer().folder)
            .filePath(QStringLiteral("stall-%1").arg(QCoreApplication::applicationPid())));
    const testsupport::ServerDatabase database(owned.server(), true);
    const testsupport::TempWorkDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    {
        QFile settings(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation)
                .fileName());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[database]\ntimeout=2\n");
    }
    const auto engine = OpenOn(database.clerkConnection());
    const RowTarget target{engine->fetch("select * from customer", {}).table, {"cust_no"}};
    owned.pause();
    auto resume = qScopeGuard([&] { owned.resume(); });
    QElapsedTimer clock;
    clock.start();
    const QString error =
        ErrorOf([&] { engine->insertRow(target, {0}, {QStringLiteral("W1")}, NewWriteKey()); });
    const qint64 waited = clock.elapsed();
    resume.dismiss();
    owned.resume();
    EXPECT_TRUE(error.startsWith("Database " + database.name() +
                                 " on the database server on "
                                 "the socket in " +
                                 owned.server().socket))
        << error.toStdString();
    EXPECT_TRUE(error.contains("gave no answer within 2 seconds")) << error.toStdString();
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 6000);
    EXPECT_EQ(
        ErrorOf([&] { engine->insertRow(target, {0}, {QStringLiteral("W2")}, NewWriteKey()); }),
        "");
    EXPECT_TRUE(database.column("SELECT cust_no FROM customer").contains("W2"));
}

// Another connection holds a row's lock past the wait: the write is refused with the file's
// busy sentence, the server's words after it, and the row stays as the other one leaves it.
TEST(ServerLockTest, ARowLockedPastTheWaitIsToldAsABusyRow) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const auto engine = OpenOn(database.socketConnection());
    const FetchResult customers = engine->fetch("select * from customer", {});
    RowTarget target{customers.table, {}};
    for (const ColumnInfo& column : customers.columns) {
        target.columns.push_back(column.origin);
    }
    std::thread holder([&] {
        try {
            database.run(
                "BEGIN; SELECT 1 FROM quote_rows.customer WHERE cust_no = 'S001' FOR UPDATE; "
                "SELECT pg_sleep(7); COMMIT");
        } catch (const std::exception&) {
            // the assertions below tell what went wrong
        }
    });
    // The holder sleeps once its row lock is taken.
    const QString holderAsleep =
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
        "AND datname = current_database()";
    bool held = false;
    for (int wait = 0; wait < 50 && !held; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held = database.column(holderAsleep) == QStringList{"1"};
    }
    if (!held) {
        holder.join();
        FAIL() << "the other connection never held the row";
    }
    const std::vector<Value> original = customers.rows.values(0);
    std::vector<Value> changed = original;
    changed[1] = QString("mine");
    const testsupport::Failure failure = testsupport::FailureOf(
        [&] { engine->updateRow(target, customers.rows.rowId(0), original, {1}, changed); });
    const QString& error = failure.message;
    holder.join();
    EXPECT_EQ(failure.kind, FailureKind::Busy);
    EXPECT_TRUE(error.startsWith("Another workstation or window is writing this row"))
        << error.toStdString();
    EXPECT_TRUE(error.contains("try again in a moment")) << error.toStdString();
    EXPECT_TRUE(error.contains("lock timeout")) << error.toStdString();
    EXPECT_EQ(database.column("SELECT cust_name FROM customer WHERE cust_no = 'S001'"),
              QStringList{ValueToText(original[1])});
}

// Rows arrive one by one: a select the server gives up on after its first rows fails as a
// whole, with the server's words, and leaves the connection ready for the next command.
TEST(ServerStreamTest, ASelectRefusedPartWayFailsWholeAndTheNextFetchWorks) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    // The server reads the stored customers in order and gives up at the fourth.
    database.run(
        "CREATE FUNCTION quote_rows.refuse_s004(number text) RETURNS boolean LANGUAGE plpgsql "
        "AS $$ BEGIN IF number = 'S004' THEN RAISE EXCEPTION 'division by zero' USING ERRCODE "
        "= '22012'; END IF; RETURN true; END $$; "
        "CREATE POLICY refuse ON quote_rows.customer USING (quote_rows.refuse_s004(cust_no)); "
        "ALTER TABLE quote_rows.customer ENABLE ROW LEVEL SECURITY");
    const auto engine = OpenOn(database.clerkConnection());  // the superuser reads past policies
    const testsupport::Failure failure =
        testsupport::FailureOf([&] { engine->fetch(Queries::kAllCustomers, {}); });
    EXPECT_TRUE(failure.message.contains("division by zero")) << failure.message.toStdString();
    EXPECT_EQ(failure.kind, FailureKind::BadValue);
    database.run("ALTER TABLE quote_rows.customer DISABLE ROW LEVEL SECURITY");
    EXPECT_EQ(engine->fetch(Queries::kAllCustomers, {}).rows.size(), 5u);
}
