// The fault proxy that later tests put between a client and the test server: it passes every
// command and answer untouched until a fault is armed; then the chosen command is done by the
// server and its answer lost with the connection, or the connection falls silent.
#include "support/fault_proxy.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QDeadlineTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;

using ProxiedConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using ProxiedResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Throws instead of using a gtest assertion, because it must return a usable connection and
// ASSERT_* only works in functions that return void. Encryption is turned off in both forms, SSL
// and GSSAPI, because the proxy has to read the commands passing through it to know their text.
ProxiedConnection ConnectThrough(const testsupport::FaultProxy& proxy,
                                 const testsupport::ServerDatabase& database) {
    const QString connection =
        proxy.throughProxy(database.tcpConnection(database.server().password)) +
        " sslmode=disable gssencmode=disable";
    // PQconnectdb hands back an object for a failed connection too, so it is owned before its
    // status is looked at. On the throw below, the error text is copied into the exception before
    // PQfinish frees it.
    ProxiedConnection conn(PQconnectdb(connection.toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("through the proxy: ") + PQerrorMessage(conn.get()));
    }
    return conn;
}

// The first value of the first row; fails the test when the query fails.
QString FirstValue(PGconn* conn, const QString& sql) {
    const ProxiedResult result(PQexec(conn, sql.toUtf8().constData()), &PQclear);
    // A failed expectation does not stop the function: PQntuples gives 0 for an error result, so
    // the caller then gets a null QString.
    EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0))
                                       : QString();
}

// Goes by the extended protocol, with parse, bind and execute sent together. The address of the
// one value serves as the array of parameters; the null arrays let the server infer the type and
// mark the value as text.
PGresult* ExecWithText(PGconn* conn, const char* sql, const char* value) {
    return PQexecParams(conn, sql, 1, nullptr, &value, nullptr, nullptr, 0);
}

// Only the statement's name and the value travel here, not the SQL, so the proxy can match such a
// run only by remembering the text from PQprepare.
PGresult* ExecPrepared(PGconn* conn, const char* statement, const char* value) {
    return PQexecPrepared(conn, statement, 1, &value, nullptr, nullptr, 0);
}

// Looks at the socket without reading from it. A closed connection also counts as readable, so
// true means an answer or the end of the connection; a timeout or a poll error gives false.
bool AnswerArrivesWithin(PGconn* conn, std::chrono::milliseconds wait) {
    pollfd socket{PQsocket(conn), POLLIN, 0};
    return ::poll(&socket, 1, int(wait.count())) > 0;
}

// The condition is tried before the deadline is looked at, so it runs at least once, even with no
// wait allowed. The time spent in the condition and the 20 ms sleep can carry the call a little
// past the wait.
bool BecomesTrueWithin(const std::function<bool()>& condition, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Reads what is left of the connection; the statuses of the results it still hands out.
std::vector<ExecStatusType> RemainingResults(PGconn* conn) {
    // The return value is not needed: a connection found closed shows in PQstatus afterwards.
    // PQgetResult blocks while an answer is outstanding, so call this once the socket is readable.
    PQconsumeInput(conn);
    std::vector<ExecStatusType> statuses;
    while (PGresult* result = PQgetResult(conn)) {
        statuses.push_back(PQresultStatus(result));
        PQclear(result);
    }
    return statuses;
}

const char* const kInsertCustomer = "INSERT INTO customer (cust_no) VALUES ($1)";
const QString kStoredNumbers = "SELECT cust_no FROM customer";

}  // namespace

TEST(FaultProxyTest, ForwardsEveryClientAndKnowsEachCommandsText) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    testsupport::FaultProxy proxy(database.server().port.toUShort());
    const ProxiedConnection first = ConnectThrough(proxy, database);
    const ProxiedConnection second = ConnectThrough(proxy, database);
    const QString count = "SELECT count(*) FROM customer";
    const QString lowest = "SELECT min(cust_no) FROM customer";

    EXPECT_EQ(FirstValue(first.get(), count), database.column(count).value(0));
    // The leading spaces and the lower case are deliberate: this command must still be counted
    // under "SELECT" below.
    const QString lowestNumber = FirstValue(second.get(), "  select min(cust_no) FROM customer");
    EXPECT_EQ(lowestNumber, database.column(lowest).value(0));
    // A prepared statement is a command when it runs, known by the text it was prepared with.
    const ProxiedResult prepared(
        PQprepare(first.get(), "above", "SELECT count(*) FROM customer WHERE cust_no > $1", 1,
                  nullptr),
        &PQclear);
    ASSERT_EQ(PQresultStatus(prepared.get()), PGRES_COMMAND_OK) << PQerrorMessage(first.get());
    // Kept in a variable because ExecPrepared is given a bare pointer into these bytes.
    const QByteArray lowestText = lowestNumber.toUtf8();
    const ProxiedResult above(ExecPrepared(first.get(), "above", lowestText.constData()), &PQclear);
    ASSERT_EQ(PQresultStatus(above.get()), PGRES_TUPLES_OK) << PQerrorMessage(first.get());
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(above.get(), 0, 0)),
              database.column(count + " WHERE cust_no > '" + lowestNumber + "'").value(0));

    // The count, the minimum and the run of "above" make three; had the PQprepare counted as well,
    // it would be four. Of these, the minimum does not start with "select count", which leaves
    // two.
    EXPECT_EQ(proxy.commandsSeen("SELECT"), 3);
    EXPECT_EQ(proxy.commandsSeen("select count"), 2);
    EXPECT_EQ(proxy.commandsSeen("INSERT"), 0);
    EXPECT_EQ(proxy.faultsFired(), 0);
}

TEST(FaultProxyTest, ADroppedAnswerLeavesTheWorkDoneAndTheClientCutOff) {
    using Command = std::function<PGresult*(PGconn*)>;
    struct Case {
        const char* what;
        const char* startsWith;
        // Counted from 1 among the commands that start with the text. For the prepared INSERT the
        // PQprepare is not counted, so P001 is the first run and P002, the second, loses its
        // answer.
        int nth;
        std::vector<Command> answered = {};  // each succeeds
        Command lost;                        // the server does it; the client hears nothing
        QStringList stored;
    };
    // In the last case neither row is visible to another session before the COMMIT, so finding
    // both P001 and P002 proves that the server carried it out.
    const Case cases[] = {
        {.what = "an INSERT on its own, armed in lower case",
         .startsWith = "insert",
         .nth = 1,
         .lost = [](PGconn* c) { return PQexec(c, "INSERT INTO customer VALUES ('P001')"); },
         .stored = {"P001"}},
        {.what = "an INSERT with a parameter, parsed and bound in one go",
         .startsWith = "INSERT",
         .nth = 1,
         .lost = [](PGconn* c) { return ExecWithText(c, kInsertCustomer, "P001"); },
         .stored = {"P001"}},
        {.what = "the second run of a prepared INSERT",
         .startsWith = "INSERT",
         .nth = 2,
         .answered = {[](PGconn* c) { return PQprepare(c, "add", kInsertCustomer, 1, nullptr); },
                      [](PGconn* c) { return ExecPrepared(c, "add", "P001"); }},
         .lost = [](PGconn* c) { return ExecPrepared(c, "add", "P002"); },
         .stored = {"P001", "P002"}},
        {.what = "the COMMIT of a transaction begun in the same query as its INSERT",
         .startsWith = "COMMIT",
         .nth = 1,
         .answered = {
             [](PGconn* c) { return PQexec(c, "BEGIN; INSERT INTO customer VALUES ('P001')"); },
             [](PGconn* c) { return ExecWithText(c, kInsertCustomer, "P002"); }},
         .lost = [](PGconn* c) { return PQexec(c, "COMMIT"); },
         .stored = {"P001", "P002"}},
    };
    const testsupport::TestServer server = RequiredTestServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case inserts P001 and expects exactly its own rows, so each needs a new database.
        const testsupport::ServerDatabase database(server, false);
        testsupport::FaultProxy proxy(server.port.toUShort());
        const ProxiedConnection conn = ConnectThrough(proxy, database);
        // Armed before the answered commands run, since they count towards nth.
        proxy.dropAfterReply(c.startsWith, c.nth);

        for (const Command& command : c.answered) {
            const ProxiedResult result(command(conn.get()), &PQclear);
            EXPECT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK) << PQerrorMessage(conn.get());
        }
        const ProxiedResult lost(c.lost(conn.get()), &PQclear);
        // libpq makes up this error result itself when the connection closes before an answer.
        EXPECT_EQ(PQresultStatus(lost.get()), PGRES_FATAL_ERROR);
        EXPECT_EQ(PQstatus(conn.get()), CONNECTION_BAD);
        EXPECT_EQ(proxy.faultsFired(), 1);
        // Joined, to read plainly in a failure.
        EXPECT_EQ(database.column(kStoredNumbers).join(' '), c.stored.join(' '));
    }
}

TEST(FaultProxyTest, AStalledConnectionHearsNothingUntilReleasedAndThenFails) {
    const testsupport::ServerDatabase database(RequiredTestServer(), false);
    testsupport::FaultProxy proxy(database.server().port.toUShort());
    const ProxiedConnection stalled = ConnectThrough(proxy, database);
    const ProxiedConnection other = ConnectThrough(proxy, database);
    proxy.stallAfter("INSERT");

    // PQexec would block here for good, as the stall is released further down on this same thread.
    ASSERT_EQ(PQsendQuery(stalled.get(), "INSERT INTO customer VALUES ('P001')"), 1);
    EXPECT_FALSE(AnswerArrivesWithin(stalled.get(), 1s));
    EXPECT_EQ(proxy.faultsFired(), 1);
    // The server was given the command and did it; the proxy's other connections go on.
    EXPECT_TRUE(
        BecomesTrueWithin([&] { return FirstValue(other.get(), kStoredNumbers) == "P001"; }, 10s));

    proxy.releaseStall();
    // What arrives is the end of the connection, not the held-back answer, as the checks below
    // show.
    ASSERT_TRUE(AnswerArrivesWithin(stalled.get(), 10s));
    const std::vector<ExecStatusType> statuses = RemainingResults(stalled.get());
    // libpq notices the closed connection only when it reads, so the status is checked after
    // RemainingResults.
    EXPECT_EQ(PQstatus(stalled.get()), CONNECTION_BAD);
    // An error result may be among the statuses; what must not turn up is a late success for the
    // INSERT.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), PGRES_COMMAND_OK), 0);
    EXPECT_EQ(FirstValue(other.get(), kStoredNumbers), "P001");
}
