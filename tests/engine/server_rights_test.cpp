// What a clerk's login may do on a database set up from db/postgresql/schema.sql: read and
// write rows, through the views or on the stored tables, and nothing else.
#include <QScopeGuard>

#include "server_fixture.h"

namespace {

// Runs a statement as the login; empty when the server took it, else its words.
QString Refusal(const QString& connection, const QString& sql) {
    try {
        testsupport::ServerReader(connection).rows(sql);
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace

TEST(ServerRightsTest, AClerksLoginChangesRowsAndNothingElse) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const QString login = database.name() + "_clerk";
    database.run(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE quote_clerk").arg(login));
    const auto dropLogin = qScopeGuard(
        [&] { database.run(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(login)); });
    const QString clerk = database.socketConnection() + " user=" + login;
    struct Case {
        const char* sql;
        bool allowed;
    };
    const Case cases[] = {
        {"SELECT count(*) FROM customer", true},
        {"INSERT INTO customer (cust_no) VALUES ('R1')", true},
        {"UPDATE customer SET cust_name = 'r' WHERE cust_no = 'R1'", true},
        {"DELETE FROM customer WHERE cust_no = 'R1'", true},
        {"INSERT INTO quote_rows.\"QuoDilate\" (\"Cust_no\") VALUES ('R1') RETURNING row_no", true},
        {"UPDATE quote_rows.\"QuoDilate\" SET standard = 'r' WHERE \"Cust_no\" = 'R1'", true},
        {"DELETE FROM quote_rows.\"QuoDilate\" WHERE \"Cust_no\" = 'R1'", true},
        {"BEGIN; LOCK TABLE customer IN SHARE ROW EXCLUSIVE MODE; COMMIT", true},  // a move
        {"DROP TABLE quote_rows.customer CASCADE", false},
        {"DROP VIEW customer", false},
        {"DROP SCHEMA quote_rows CASCADE", false},
        {"TRUNCATE quote_rows.customer", false},
        {"ALTER TABLE quote_rows.customer ADD COLUMN x int", false},
        {"ALTER VIEW customer RENAME TO customers", false},
        {"CREATE TABLE public.x (a int)", false},
        {"CREATE TABLE quote_rows.x (a int)", false},
        {"CREATE VIEW public.y AS SELECT 1", false},
        {"CREATE SCHEMA z", false},
        {"CREATE TEMP TABLE t (a int)", false},
        {"CREATE FUNCTION public.lower(text) RETURNS text LANGUAGE sql AS 'SELECT $1'", false},
        {"CREATE OPERATOR public.=== (LEFTARG = text, RIGHTARG = text, FUNCTION = texteq)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString refusal = Refusal(clerk, c.sql);
        EXPECT_EQ(refusal.isEmpty(), c.allowed) << refusal.toStdString();
    }
    EXPECT_EQ(database.column("SELECT count(*) FROM customer"), QStringList{"5"});
    // Nobody without a login of the group gets in at all.
    const QString outsider = database.name() + "_outsider";
    database.run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(outsider));
    const auto dropOutsider =
        qScopeGuard([&] { database.run(QStringLiteral("DROP ROLE %1").arg(outsider)); });
    EXPECT_TRUE(Refusal(database.socketConnection() + " user=" + outsider, "SELECT 1")
                    .contains("permission denied for database"));
}
