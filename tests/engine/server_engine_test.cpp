// The engine seam on the server behaves as on the file wherever the data sets rely on it:
// what a fetch describes and returns, writes that hand back the stored row and its id,
// optimistic refusals, rows identical in every column, duplicate keys, and what clerks type.
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <map>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "engine/EngineMessages.h"
#include "server_fixture.h"
#include "support/failures.h"

namespace {

// Tests that loop over this run the file first and the server second. Checks that compare the two
// engines therefore stand after the loop, when both results are there.
constexpr EngineKind kBoth[] = {EngineKind::File, EngineKind::Server};

// Copies the values row by row in the order of the fetch and leaves the row ids out. Two results
// compare equal when values and order agree, whatever numbers the engines give their rows.
std::vector<std::vector<Value>> RowsOf(const FetchResult& result) {
    std::vector<std::vector<Value>> rows;
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        rows.push_back(result.rows.values(static_cast<RowRef>(r)));
    }
    return rows;
}

// Takes each column's origin, not the name the fetch shows, because a write needs the column of
// the table. The order is that of the result, so a position found by ColumnIndex fits both the
// target's columns and a row's values.
RowTarget TargetOf(const FetchResult& result) {
    RowTarget target{result.table, {}};
    for (const ColumnInfo& column : result.columns) {
        target.columns.push_back(column.origin);
    }
    return target;
}

}  // namespace

// A query as a window holds it, on its own connection to the file or to the test database (as
// a clerk's login), opened.
struct WindowQuery {
    // The order of the members matters: the connection is built from databases, so databases must
    // come before it. They are destroyed in reverse, the query before the connection it was given.
    Databases databases = Databases::Choose();
    TADOConnection connection{databases};
    TADOQuery query;
};

std::unique_ptr<WindowQuery> BothEngines::OpenQuery(EngineKind kind, const QString& sql) const {
    // Must be set before the WindowQuery is made, because its member initializer calls
    // Databases::Choose() at that moment. The object lives until the function returns, so it
    // covers the opening of the query too.
    const testsupport::ScopedEnvironment variable(
        kServerConnectionVariable,
        kind == EngineKind::Server ? server.clerkConnection() : QString());
    auto window = std::make_unique<WindowQuery>();
    window->connection.SetConnectionString(Connections::kReadWrite);
    window->query.setObjectName("ADOQuery1");
    // The query is given the address of the connection beside it. The window lives on the heap, so
    // that address stays the same when the pointer is returned to the test.
    window->query.SetConnection(&window->connection);
    window->query.SQL().Add(sql);
    window->query.Open();
    return window;
}

namespace {

// Compares without regard to case, since the tables spell the same column differently ("cust_no"
// in customer, "Cust_no" in Quomaster). A missing column throws, which ends the test there instead
// of letting a bad index reach a row.
int ColumnIndex(const FetchResult& result, const QString& name) {
    for (std::size_t c = 0; c < result.columns.size(); ++c) {
        if (result.columns[c].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(c);
        }
    }
    throw std::runtime_error("no column " + name.toStdString());
}

// The row of a fetch that holds a value in its first column.
RowRef RowWithKey(const FetchResult& result, const QString& key) {
    // Returns the first match and throws when there is none. The result is a place in this one
    // fetch, so a test with two fetches of the same table has to look the row up in each of them.
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        if (ValueToText(result.rows.value(static_cast<RowRef>(r), 0)) == key) {
            return static_cast<RowRef>(r);
        }
    }
    throw std::runtime_error("no row " + key.toStdString());
}

// The rows of a fetch whose `column` holds `text`, in the fetch's order.
std::vector<RowRef> RowsHolding(const FetchResult& result, int column, const QString& text) {
    // Unlike RowWithKey, finding nothing is no error here: the list comes back empty, and the
    // caller checks how many rows it holds.
    std::vector<RowRef> rows;
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        if (ValueToText(result.rows.value(static_cast<RowRef>(r), column)) == text) {
            rows.push_back(static_cast<RowRef>(r));
        }
    }
    return rows;
}

// Gives a std::string, which compares directly with the literals in the tests and which gtest
// prints readably when a check fails.
std::string Text(const Value& value) {
    return ValueToText(value).toStdString();
}

}  // namespace

TEST_F(BothEngines, FetchesDescribeAndReturnTheSameAsTheFile) {
    struct Case {
        const char* what;
        SearchQuery query;
    };
    // The sample customers have numbers such as S001, so "s00" in lower case finds them only if
    // the search ignores case. The cases mix whole tables, an ordered list and searches with
    // parameters, so that both the descriptions and the bound values are compared.
    const Case cases[] = {
        {"customers", {Queries::kAllCustomers, {}}},
        {"headers", {Queries::kAllHeaders, {}}},
        {"headers by customer", {Queries::kHeadersByCustomer, {}}},
        {"lines", {Queries::kAllLines, {}}},
        {"a search that ignores case", Searches::CustomersByNumberOrName("s00")},
        {"a search by address", Searches::CustomersByAddress("台")},
        {"headers found by customer", Searches::HeadersByCustomerNumber("S00")},
        {"customers found by number", Searches::CustomersByNumber("1")},
    };
    const auto file = Open(EngineKind::File);
    const auto server = Open(EngineKind::Server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's answer is the expectation and no values are written down here. A change to
        // the sample data needs no change in this test as long as each case still finds rows.
        const FetchResult expected = file->fetch(c.query.sql, c.query.parameters);
        const FetchResult actual = server->fetch(c.query.sql, c.query.parameters);
        // An assertion that stops the test, because the loop below indexes the server's columns by
        // the file's count and would read past the end if the server returned fewer.
        ASSERT_EQ(actual.columns.size(), expected.columns.size());
        for (std::size_t i = 0; i < expected.columns.size(); ++i) {
            const ColumnInfo& e = expected.columns[i];
            const ColumnInfo& a = actual.columns[i];
            SCOPED_TRACE(e.name.toStdString());
            EXPECT_EQ(a.name, e.name);
            EXPECT_EQ(a.declaredType, e.declaredType);
            EXPECT_EQ(a.table, e.table);
            EXPECT_EQ(a.origin, e.origin);
            EXPECT_EQ(a.kind, e.kind);
            EXPECT_EQ(a.width, e.width);
        }
        // Checked apart from the comparison that follows, which two empty table names would pass
        // as well. Without a table name a data set would have no target to write to.
        EXPECT_FALSE(actual.table.isEmpty()) << "the rows are written back";
        EXPECT_EQ(actual.table, expected.table);
        // Two empty results would be equal too, so the comparison of the rows means something only
        // if the file found some.
        EXPECT_NE(expected.rows.size(), 0u) << "the case should find rows";
        EXPECT_EQ(RowsOf(actual), RowsOf(expected));
    }
}

// The server runs the program's own queries and no other text; the file runs any, in its own
// dialect.
TEST_F(BothEngines, OnlyTheProgramsQueriesRunOnTheServer) {
    const auto file = Open(EngineKind::File);
    const auto server = Open(EngineKind::Server);
    // The plain "select * from customer" does run on the server in other tests. The third text
    // here differs from it by a condition with the value written into the text, and that is enough
    // for a refusal.
    for (const QString sql : {"select count(*) from customer",
                              "select * from Quomaster",  // one blank: not the program's text
                              "select * from customer where cust_no = 'S001'"}) {
        SCOPED_TRACE(sql.toStdString());
        // Running the text on the file first shows that it is valid and finds rows, so the
        // server's refusal below is about the text not being one of the program's and not about an
        // error in it.
        EXPECT_NE(file->fetch(sql, {}).rows.size(), 0u);
        const testsupport::Failure refused =
            testsupport::FailureOf([&] { server->fetch(sql, {}); });
        EXPECT_EQ(refused.message, "The command \"" + sql +
                                       "\" is none of the program's own queries, and the "
                                       "database server runs no other");
        EXPECT_EQ(refused.kind, FailureKind::Other);
    }
}

// Insert, change twice, read back and delete, each time by the id the engine handed back:
// the server moves a changed row, so only the id of the last write still finds it.
TEST_F(BothEngines, WritesHandBackTheStoredRowAndTheIdThatFindsItNext) {
    // Holds, for each engine, the row as handed back by the insert and by both updates. The
    // comparison at the end then covers the intermediate states as well as the last one.
    std::map<EngineKind, std::vector<std::vector<Value>>> stored;
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult customers = engine->fetch("select * from customer", {});
        const RowTarget target = TargetOf(customers);
        // The row is as wide as the target, with an empty Value in each column. Only the positions
        // listed in the insert are given; the others stay without a value.
        std::vector<Value> row(target.columns.size());
        const int number = ColumnIndex(customers, "cust_no");
        const int name = ColumnIndex(customers, "cust_name");
        const int lastDate = ColumnIndex(customers, "last_date");
        row[number] = QString("S100");
        row[name] = QString("新客戶");
        row[lastDate] = QString("2026-12-15");
        // The steps that follow start from the row the engine handed back, not from the one sent,
        // because the next write is checked against what is stored.
        auto [id, inserted] =
            engine->insertRow(target, {number, name, lastDate}, row, NewWriteKey());
        EXPECT_EQ(Text(inserted[lastDate]), "2026-12-15");  // a date alone, as written

        std::vector<Value> renamed = inserted;
        renamed[name] = QString("改名");
        // Each write passes the id and the row from the write before it: id and inserted, then
        // renamedId and afterRename, then timedId and afterTime. Passing an older row would be
        // refused, as the test of another connection's changes shows.
        auto [renamedId, afterRename] = engine->updateRow(target, id, inserted, {name}, renamed);
        std::vector<Value> timed = afterRename;
        timed[lastDate] = QString("2026-12-15 14:30:00");
        auto [timedId, afterTime] =
            engine->updateRow(target, renamedId, afterRename, {lastDate}, timed);
        EXPECT_EQ(Text(afterTime[name]), "改名");
        EXPECT_EQ(Text(afterTime[lastDate]), "2026-12-15 14:30:00");
        // Comparing with a filled optional asks for two things at once: the row is found under its
        // last id, and it equals what the update handed back. After the delete the same call must
        // give nullopt.
        EXPECT_EQ(engine->readRow(target, timedId), std::optional(afterTime));

        engine->deleteRow(target, timedId, afterTime);
        EXPECT_EQ(engine->readRow(target, timedId), std::nullopt);
        // The sample holds five customers. Five again after the delete means that the added row is
        // gone and that no other went with it.
        EXPECT_EQ(engine->fetch("select * from customer", {}).rows.size(), 5u);
        stored[kind] = {inserted, afterRename, afterTime};
    }
    EXPECT_EQ(stored[EngineKind::Server], stored[EngineKind::File]);
}

// Another connection changed or deleted the row since it was fetched: the write is refused
// with the file's words and the other connection's change stands.
TEST_F(BothEngines, WritesAfterAnotherConnectionChangedTheRowAreRefused) {
    struct Case {
        const char* what;
        QString customer;  // each case on a row of its own
        bool otherDeletes;
        bool mineDeletes;
    };
    // Each label names the other connection's act first and this one's second. The four cases are
    // the combinations of the two flags. Customers S001 to S004 are used up one by one, as a row
    // changed or deleted by one case could not serve the next.
    const Case cases[] = {
        {.what = "changed, then changed",
         .customer = "S001",
         .otherDeletes = false,
         .mineDeletes = false},
        {.what = "changed, then deleted",
         .customer = "S002",
         .otherDeletes = false,
         .mineDeletes = true},
        {.what = "deleted, then changed",
         .customer = "S003",
         .otherDeletes = true,
         .mineDeletes = false},
        {.what = "deleted, then deleted",
         .customer = "S004",
         .otherDeletes = true,
         .mineDeletes = true},
    };
    for (EngineKind kind : kBoth) {
        const auto mine = Open(kind);
        const auto theirs = Open(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
            // Both connections fetch before either writes, so both start from the same stored row.
            // Fetching after the other's change would give this connection the new values, and its
            // write would then be accepted.
            const FetchResult mineFetched = mine->fetch("select * from customer", {});
            const FetchResult theirsFetched = theirs->fetch("select * from customer", {});
            const RowTarget target = TargetOf(mineFetched);
            const int tel = ColumnIndex(mineFetched, "tel1");
            const RowRef row = RowWithKey(mineFetched, c.customer);
            const RowRef theirRow = RowWithKey(theirsFetched, c.customer);
            const std::vector<Value> original = mineFetched.rows.values(row);
            std::vector<Value> changed = original;
            changed[tel] = QString("theirs");
            if (c.otherDeletes) {
                theirs->deleteRow(target, theirsFetched.rows.rowId(theirRow), original);
            } else {
                theirs->updateRow(target, theirsFetched.rows.rowId(theirRow), original, {tel},
                                  changed);
            }
            std::vector<Value> mineChanged = original;
            mineChanged[tel] = QString("mine");
            // The write still passes the row as first fetched. For S001 the stored tel1 is now
            // "theirs" while original holds the earlier value, so the engine finds no row that
            // matches and must refuse instead of writing "mine".
            const QString error = ErrorOf([&] {
                if (c.mineDeletes) {
                    mine->deleteRow(target, mineFetched.rows.rowId(row), original);
                } else {
                    mine->updateRow(target, mineFetched.rows.rowId(row), original, {tel},
                                    mineChanged);
                }
            });
            EXPECT_EQ(error, QString::fromUtf8(kRowCannotBeLocated));
            // Reads what is stored after the refusal: "theirs" where the other connection changed
            // the row, no row at all where it deleted it. Finding "mine" would mean a lost change.
            EXPECT_EQ(Read(kind, "select tel1 from customer where cust_no = '" + c.customer + "'"),
                      c.otherDeletes ? QStringList() : QStringList{"theirs"});
        }
    }
}

// Two lines alike in every column: a change or a delete reaches exactly one of them.
TEST_F(BothEngines, OfIdenticalRowsOneChangesNeverBothOrNone) {
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult lines = engine->fetch(Queries::kAllLines, {});
        const RowTarget target = TargetOf(lines);
        const int number = ColumnIndex(lines, "quotation_number");
        const int serial = ColumnIndex(lines, "serial_number");
        const int product = ColumnIndex(lines, "name_number");
        std::vector<Value> twin(target.columns.size());
        twin[number] = QString("TWIN");
        twin[serial] = std::int64_t{1};
        twin[product] = QString("same");
        // The same values are inserted twice, each time with a fresh key from NewWriteKey(), so
        // these are two writes of their own and two rows are expected below.
        engine->insertRow(target, {number, serial, product}, twin, NewWriteKey());
        engine->insertRow(target, {number, serial, product}, twin, NewWriteKey());

        // The places it returns belong to the fetch passed in, so it is called again after each
        // new fetch; places from an earlier fetch must not be used with a later one.
        const auto twinsOf = [&](const FetchResult& fetched) {
            return RowsHolding(fetched, number, "TWIN");
        };
        FetchResult fetched = engine->fetch(Queries::kAllLines, {});
        std::vector<RowRef> twins = twinsOf(fetched);
        ASSERT_EQ(twins.size(), 2u);
        // The twins have the same value in each column, so the row id is the only thing that tells
        // them apart. The update and the delete below rely on it.
        EXPECT_NE(fetched.rows.rowId(twins[0]), fetched.rows.rowId(twins[1]));
        std::vector<Value> changed = fetched.rows.values(twins[0]);
        changed[product] = QString("changed");
        // The old values passed here fit the other twin just as well. An engine that searched by
        // values alone would change both rows, and one that refused an ambiguous match would
        // change none.
        engine->updateRow(target, fetched.rows.rowId(twins[0]), fetched.rows.values(twins[0]),
                          {product}, changed);
        fetched = engine->fetch(Queries::kAllLines, {});
        twins = twinsOf(fetched);
        QStringList products;
        for (RowRef row : twins) {
            products << ValueToText(fetched.rows.value(row, product));
        }
        // Sorted so that the check asks only for one changed and one unchanged row, whichever of
        // them the fetch returns first.
        products.sort();
        EXPECT_EQ(products, QStringList({"changed", "same"}));

        const RowRef same = products.indexOf("same") == 0 ? twins[0] : twins[1];
        const RowRef kept = same == twins[0] ? twins[1] : twins[0];
        EXPECT_EQ(Text(fetched.rows.value(kept, product)), "changed");
        engine->deleteRow(target, fetched.rows.rowId(same), fetched.rows.values(same));
        fetched = engine->fetch(Queries::kAllLines, {});
        twins = twinsOf(fetched);
        ASSERT_EQ(twins.size(), 1u);
        EXPECT_EQ(Text(fetched.rows.value(twins[0], product)), "changed");
    }
}

// A duplicate key names its table, columns and values as on the file; the engine's own words
// follow.
TEST_F(BothEngines, DuplicateKeysAreToldAsOnTheFile) {
    struct Case {
        const char* what;
        QString table;
        // The map orders the columns by name, so "Cust_no" comes before "quotation_number". The
        // positions are looked up one by one, so that order need not be the order in the table.
        std::map<QString, Value> values;
        bool byUpdate;  // change another row into the duplicate instead of adding one
        QString expected;
    };
    const Case cases[] = {
        {.what = "a new customer under a taken number",
         .table = "customer",
         .values = {{"cust_no", QString("S001")}},
         .byUpdate = false,
         .expected = DuplicateValueMessage("customer", {"cust_no"}, {QString("S001")})},
        {.what = "a customer renumbered to a taken number",
         .table = "customer",
         .values = {{"cust_no", QString("S003")}},
         .byUpdate = true,
         .expected = DuplicateValueMessage("customer", {"cust_no"}, {QString("S003")})},
        {.what = "a header under a taken pair",
         .table = "Quomaster",
         .values = {{"Cust_no", QString("S001")}, {"quotation_number", QString("Q2026001")}},
         .byUpdate = false,
         .expected = DuplicateValueMessage("Quomaster", {"Cust_no", "quotation_number"},
                                           {QString("S001"), QString("Q2026001")})},
    };
    for (EngineKind kind : kBoth) {
        const auto engine = Open(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
            const FetchResult fetched = engine->fetch(AllRowsOf(c.table), {});
            const RowTarget target = TargetOf(fetched);
            // An update starts from the second fetched row and overwrites only the named columns;
            // an insert starts from an empty row. In the renumbering case customer S002, who
            // stands second, is given S003, which another customer holds.
            std::vector<Value> row =
                c.byUpdate ? fetched.rows.values(1) : std::vector<Value>(target.columns.size());
            std::vector<int> given;
            for (const auto& [column, value] : c.values) {
                given.push_back(ColumnIndex(fetched, column));
                row[given.back()] = value;
            }
            const QString error = ErrorOf([&] {
                if (c.byUpdate) {
                    engine->updateRow(target, fetched.rows.rowId(1), fetched.rows.values(1), given,
                                      row);
                } else {
                    engine->insertRow(target, given, row, NewWriteKey());
                }
            });
            // Only the beginning is compared, up to and including the "; ". What follows comes
            // from the engine itself and may differ between file and server.
            EXPECT_TRUE(error.startsWith(c.expected + "; ")) << error.toStdString();
            // A refused insert must leave no row behind, and a refused update must lose none, so
            // the count equals that of the fetch made before the attempt.
            EXPECT_EQ(engine->fetch(AllRowsOf(c.table), {}).rows.size(), fetched.rows.size());
        }
    }
}

// What a clerk types reaches both engines through the same fields: quotes, wildcards and
// control characters are stored as typed; what no column can hold is refused with the same
// words on both.
TEST_F(BothEngines, TypedTextsHaveTheSameOutcomeOnBoth) {
    struct Case {
        const char* what;
        QString table;
        QString column;
        QString typed;
        QString expected;  // what the field shows after reopening, or the start of the error
    };
    // The texts are C++ literals, so "C:\\quotes\\" is typed with single backslashes and ends in
    // one. The NUL case is joined from parts because a plain literal would end at that character.
    const Case cases[] = {
        {.what = "quotes",
         .table = "customer",
         .column = "cust_name",
         .typed = "O'Brien \"大\"",
         .expected = "O'Brien \"大\""},
        {.what = "wildcards",
         .table = "customer",
         .column = "all_name",
         .typed = "100%_off [a-z]*?",
         .expected = "100%_off [a-z]*?"},
        {.what = "control characters",
         .table = "customer",
         .column = "incaddr",
         .typed = "tab\there\nline\x01",
         .expected = "tab\there\nline\x01"},
        {.what = "over-long text",
         .table = "customer",
         .column = "PostalCode",
         .typed = "12345678901",
         .expected = "'12345678901' is too long"},
        {.what = "a number that does not convert",
         .table = "Quomaster",
         .column = "tax_rate",
         .typed = "0.0.5",
         .expected = "'0.0.5' is not a valid floating point value"},
        {.what = "a backslash",
         .table = "customer",
         .column = "cust_name",
         .typed = "C:\\quotes\\",
         .expected = "C:\\quotes\\"},
        {.what = "the character NUL",
         .table = "customer",
         .column = "cust_name",
         .typed = QString("before") + QChar(0) + "after",
         .expected = "A text holds the character NUL (code 0)"},
        {.what = "a date typed the clerks' way",
         .table = "Quomaster",
         .column = "quotation_date",
         .typed = "2026/7/2",
         .expected = "2026/7/2"},
    };
    // Counts up before each case, giving N1 to N8. Both engines get the same number for a case,
    // and no two cases share one, so the search at the end finds the row of its own case or none.
    int key = 0;
    for (const Case& c : cases) {
        ++key;
        std::map<EngineKind, QString> outcome;
        for (EngineKind kind : kBoth) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
            const std::unique_ptr<WindowQuery> window = OpenQuery(kind, AllRowsOf(c.table));
            TADOQuery& query = window->query;
            const QString number = QStringLiteral("N%1").arg(key);
            // Typing and posting stand in one call because a text can be refused either when the
            // field takes it or when the row is posted. The first error ends the sequence, and its
            // message becomes the outcome.
            const QString error = ErrorOf([&] {
                query.Append();
                query.FieldByName("cust_no").SetAsString(number);
                // A header is identified by customer number and quotation number together, so both
                // are filled; the case of a taken pair in the duplicate key test shows the two
                // columns.
                if (c.table == "Quomaster") {
                    query.FieldByName("quotation_number").SetAsString(number);
                }
                query.FieldByName(c.column).SetAsString(c.typed);
                query.Post();
            });
            // After a refusal the appended row is still pending in the data set and has to be
            // given up before the window is used further.
            query.Cancel();
            // A second query reads the row back from the database, so the text compared is the
            // stored one and not what the first query still holds in its fields.
            TADOQuery reread;
            reread.SetConnection(&window->connection);
            OpenSearch(reread, c.table == "customer" ? Searches::CustomersByNumber(number)
                                                     : Searches::HeadersByCustomerNumber(number));
            // One string stands for either outcome, the field's text or the error, so the
            // comparison between the engines also fails if one accepts what the other refuses.
            outcome[kind] = error.isEmpty() ? reread.FieldByName(c.column).AsString() : error;
            EXPECT_TRUE(outcome[kind].startsWith(c.expected)) << outcome[kind].toStdString();
            // An accepted row is found once and a refused one not at all, which shows that a
            // refusal leaves nothing half stored.
            EXPECT_EQ(reread.RecordCount(), error.isEmpty() ? 1 : 0);
        }
        // The check above accepts anything that begins as expected; this one asks that the whole
        // text, including the rest of an error message, is the same on both engines.
        EXPECT_EQ(outcome[EngineKind::Server], outcome[EngineKind::File]) << c.what;
    }
}

// A backslash in a search text is a character like any other, on the server as on the file;
// "%" and "_" keep their meaning.
TEST_F(BothEngines, ABackslashInASearchIsAnOrdinaryCharacter) {
    struct Case {
        QString typed;
        QStringList found;
    };
    // The rows hold a\b (B1), acb (B2) and \x (B3). The typed a\b must find only B1; with the
    // backslash as an escape it would look for "ab" and find none. In "a_b" the underscore stands
    // for one character, so both B1 and B2 match. A backslash at the end of the text must match
    // itself too, as the last case shows.
    const Case cases[] = {
        {"a\\b", {"B1"}},
        {"\\", {"B1", "B3"}},
        {"a_b", {"B1", "B2"}},
        {"%\\", {"B1", "B3"}},
    };
    for (EngineKind kind : kBoth) {
        const std::unique_ptr<WindowQuery> window = OpenQuery(kind, "select * from customer");
        TADOQuery& query = window->query;
        for (const auto& [number, name] : {std::pair{"B1", "a\\b"}, {"B2", "acb"}, {"B3", "\\x"}}) {
            query.Append();
            query.FieldByName("cust_no").SetAsString(number);
            query.FieldByName("cust_name").SetAsString(name);
            query.Post();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.typed.toStdString());
            OpenSearch(query, Searches::CustomersByNumberOrName(c.typed));
            QStringList found;
            // The numbers are collected in the order the search returns them and compared as a
            // list, so the order in which the rows were added counts as well as which rows are
            // found.
            for (query.First(); !query.Eof(); query.Next()) {
                found << query.FieldByName("cust_no").AsString();
            }
            EXPECT_EQ(found, c.found);
        }
    }
}

// A read-only connection may read but never write, on the server as on the file.
// Writes in one unit are stored together or not at all; a unit opened inside another joins it.
TEST_F(BothEngines, UnitsStoreTheirWritesTogetherOrNotAtAll) {
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        // The target names the single column cust_no, so a row of one value and the position 0 are
        // enough for the inserts below.
        const RowTarget target{engine->fetch(Queries::kAllCustomers, {}).table, {"cust_no"}};
        // Reads the table through the same engine and cuts off the first five numbers, the sample
        // customers. This works because added rows come after the stored ones.
        const auto numbers = [&] {
            QStringList stored;
            for (const auto& row : RowsOf(engine->fetch(Queries::kAllCustomers, {}))) {
                stored << ValueToText(row[0]);
            }
            return stored.mid(5);  // after the sample customers
        };
        const auto add = [&](const char* number) {
            engine->insertRow(target, {0}, {QString(number)}, NewWriteKey());
        };
        struct Case {
            const char* what;
            std::function<void()> run;
            QStringList stored;
        };
        const Case cases[] = {
            {"committed",
             [&] {
                 WriteUnit unit(*engine);
                 add("U1");
                 add("U2");
                 unit.commit();
             },
             {"U1", "U2"}},
            {"left without commit",
             [&] {
                 WriteUnit unit(*engine);
                 add("U3");
                 // The exception leaves the scope before any commit, so the unit is destroyed
                 // uncommitted and U3 must not be stored.
                 throw EDatabaseError("stop");
             },
             {}},
            {"a write refused after another",
             [&] {
                 WriteUnit unit(*engine);
                 add("U4");
                 // S001 is already taken, so this insert throws and the commit is never reached.
                 // U4, which was accepted a moment before, has to vanish with it.
                 add("S001");
                 unit.commit();
             },
             {}},
            {"a joined unit committed with the outer one",
             [&] {
                 WriteUnit outer(*engine);
                 {
                     // The inner unit commits while the outer one is still open and goes on to
                     // write U6. Both numbers are expected once the outer unit has committed.
                     WriteUnit inner(*engine);
                     add("U5");
                     inner.commit();
                 }
                 add("U6");
                 outer.commit();
             },
             {"U5", "U6"}},
            {"a joined unit given up",
             [&] {
                 WriteUnit outer(*engine);
                 add("U7");
                 // The inner exception is caught here, so the outer unit goes on and tries to
                 // commit. Still neither U7 nor U8 may be stored: giving up a joined unit gives up
                 // the whole of it.
                 ErrorOf([&] {
                     WriteUnit inner(*engine);
                     add("U8");
                     throw EDatabaseError("x");
                 });
                 outer.commit();
             },
             {}},
        };
        // Grows from case to case, since the cases run on the same table: U1 and U2 after the
        // first, unchanged by the next two, then U5 and U6 added, and unchanged by the last. A
        // late write from an earlier case would show up too.
        QStringList expected;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Takes whatever the case throws so that the loop goes on. The message is not checked;
            // what counts is the table afterwards.
            ErrorOf(c.run);
            expected += c.stored;
            EXPECT_EQ(numbers(), expected);
        }
        add("U9");  // single writes go on as before
        EXPECT_EQ(numbers(), expected + QStringList{"U9"});
    }
}

TEST_F(BothEngines, ReadOnlyConnectionsDoNotWrite) {
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind, true);
        EXPECT_TRUE(engine->readOnly());
        const FetchResult customers = engine->fetch("select * from customer", {});
        std::vector<Value> row(customers.columns.size());
        row[0] = QString("S900");
        // The row itself would be acceptable, with a number that no sample row carries, so the
        // refusal has to come from the connection's mode. The count below then confirms that
        // nothing was added.
        EXPECT_THROW(engine->insertRow(TargetOf(customers), {0}, row, NewWriteKey()),
                     EDatabaseError);
        EXPECT_EQ(engine->fetch("select * from customer", {}).rows.size(), 5u);
    }
}

// A row edited and posted twice through a data set: the server moved the row at the first
// post, and the second finds it by the id that post handed back.
TEST_F(BothEngines, ARowPostedTwiceIsFoundAgainAfterItsFirstChange) {
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const std::unique_ptr<WindowQuery> window = OpenQuery(kind, Queries::kAllCustomers);
        TADOQuery& query = window->query;
        query.Next();  // S002
        // Stops the test if the second row is another customer, because the edits, the delete and
        // the final read all count on S002.
        ASSERT_EQ(query.FieldByName("cust_no").AsString(), "S002");
        // The second post is checked against the row as the first one stored it, with tel1
        // "first". A data set that kept the values of its fetch would be refused as if someone
        // else had changed the row. The delete afterwards depends on the second post in the same
        // way.
        for (const QString tel : {"first", "second"}) {
            EXPECT_EQ(ErrorOf([&] {
                          query.Edit();
                          query.FieldByName("tel1").SetAsString(tel);
                          query.Post();
                      }),
                      "");
        }
        EXPECT_EQ(ErrorOf([&] { query.Delete(); }), "");
        EXPECT_EQ(Read(kind, "select cust_no from customer where cust_no = 'S002'"), QStringList());
    }
}

// Rows come in the order they were added, and a change keeps a row's place and its id: three
// rows added, the first changed, a fourth added give the same order on both engines, whether
// the query orders them or not (rows without the value come first).
TEST_F(BothEngines, NaturalOrderIsTheOrderRowsWereAddedWhateverChanged) {
    struct Case {
        const char* what;
        SearchQuery query;
        QStringList keys;  // of the rows this test added, in the order they come
    };
    // The rows are added as H3 (A1), H1 (no customer), H2 (A2) and H4 (Z). Unordered, they come in
    // just that order. The search for "a" finds A1 and A2 only, so H3 and H2. Ordered by customer,
    // H1 comes first for want of a value, then A1, A2 and, behind the samples, Z.
    const Case cases[] = {
        {"the whole table", {Queries::kAllHeaders, {}}, {"H3", "H1", "H2", "H4"}},
        {"a search that finds some", Searches::HeadersByCustomerNumber("a"), {"H3", "H2"}},
        {"ordered by a column some rows lack",
         {Queries::kHeadersByCustomer, {}},
         {"H1", "H3", "H2", "H4"}},
    };
    std::map<EngineKind, std::map<QString, QStringList>> seen;
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult headers = engine->fetch(Queries::kAllHeaders, {});
        const RowTarget target = TargetOf(headers);
        const int customer = ColumnIndex(headers, "Cust_no");
        const int number = ColumnIndex(headers, "quotation_number");
        const int sales = ColumnIndex(headers, "sales");
        // Customers "A1" and "A2" sort before the samples' S-numbers; H1 has none.
        const auto add = [&](const char* key, const char* customerNumber) {
            std::vector<Value> row(target.columns.size());
            row[number] = QString(key);
            // Without a customer number the value stays empty, though its column is still among
            // those the insert lists.
            if (customerNumber) {
                row[customer] = QString(customerNumber);
            }
            return engine->insertRow(target, {customer, number}, row, NewWriteKey());
        };
        auto [firstId, first] = add("H3", "A1");
        add("H1", nullptr);
        add("H2", "A2");
        std::vector<Value> changed = first;
        changed[sales] = QString("changed");
        // The change falls between the third and the fourth insert. If it moved the row to the
        // end, H3 would come after H2 in the unordered fetch.
        const auto [changedId, afterChange] =
            engine->updateRow(target, firstId, first, {sales}, changed);
        EXPECT_EQ(changedId, firstId) << "a change keeps the row's id";
        EXPECT_EQ(engine->readRow(target, firstId), std::optional(afterChange));
        add("H4", "Z");
        for (const Case& c : cases) {
            const FetchResult fetched = engine->fetch(c.query.sql, c.query.parameters);
            // Two lists are kept: keys holds only the rows this test added, recognised by their H,
            // and is compared with the written order; all includes the sample rows and is compared
            // between the engines at the end.
            QStringList all;
            QStringList keys;
            for (const auto& row : RowsOf(fetched)) {
                all << ValueToText(row[number]);
                if (ValueToText(row[number]).startsWith('H')) {
                    keys << ValueToText(row[number]);
                }
            }
            EXPECT_EQ(keys, c.keys) << c.what;
            EXPECT_EQ(fetched.table, "Quomaster")
                << c.what << ": rows of one table are written back";
            seen[kind][c.what] = all;
        }
        // PostgreSQL sorts missing values last in ascending order unless told otherwise, while
        // SQLite sorts them first. The whole list is looked at here, so H1 must come before the
        // sample rows too.
        EXPECT_EQ(seen[kind]["ordered by a column some rows lack"].first(), "H1")
            << "a missing value sorts first";
    }
    EXPECT_EQ(seen[EngineKind::Server], seen[EngineKind::File]);
}

// Any other reader of the server (psql, a report tool) sees each table under the file's name
// with exactly the file's columns, in the file's order, and its rows in the order they were
// added; the rows' numbers stay out of sight.
TEST_F(BothEngines, OtherReadersSeeTheFilesColumnsAndOrder) {
    struct Case {
        QString table;
        QString key;  // the first column, as psql spells it
        QString newKey;
    };
    // PostgreSQL folds unquoted names to lower case, so "Cust_no" carries its quotes inside the
    // string. The new key S000 sorts before S001: a reader given rows sorted by key would see it
    // first, not last as this test asks.
    const Case cases[] = {
        {.table = "customer", .key = "cust_no", .newKey = "S000"},
        {.table = "Quomaster", .key = "\"Cust_no\"", .newKey = "S000"},
        {.table = "QuoDilate", .key = "\"Cust_no\"", .newKey = "S000"},
    };
    const auto file = Open(EngineKind::File);
    const auto engine = Open(EngineKind::Server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        QStringList fileColumns;
        for (const ColumnInfo& column : file->fetch(AllRowsOf(c.table), {}).columns) {
            fileColumns << column.name;
        }
        // The table name is compared here as a text, so its case must match exactly. Sorting by
        // ordinal_position makes the order of the columns part of the comparison with the file.
        const QStringList readerColumns = server.column(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' "
            "AND table_name = '" +
            c.table + "' ORDER BY ordinal_position");
        EXPECT_EQ(readerColumns, fileColumns);

        // The first stored row changed, a row added: the reader sees the added one last.
        const QString select = "SELECT " + c.key + " FROM \"" + c.table + "\"";
        // Taken before the writes and without an ORDER BY, so it shows the order the table's name
        // gives by itself. The update below touches only the last column, so the keys in this list
        // stay valid.
        const QStringList before = server.column(select);
        const FetchResult rows = engine->fetch(AllRowsOf(c.table), {});
        const RowTarget target = TargetOf(rows);
        std::vector<Value> changed = rows.rows.values(0);
        changed.back() = QString("2026-12-15 10:00:00");  // a time each table ends with
        engine->updateRow(target, rows.rows.rowId(0), rows.rows.values(0),
                          {static_cast<int>(changed.size() - 1)}, changed);
        std::vector<Value> added(target.columns.size());
        added[0] = c.newKey;
        engine->insertRow(target, {0}, added, NewWriteKey());
        // The old keys in their old order with S000 at the end: this fails if the changed first
        // row has moved or if the added row comes anywhere else.
        EXPECT_EQ(server.column(select), before + QStringList{c.newKey});

        // The reader writes through the same names.
        const QString theAddedRow = " WHERE " + c.key + " = '" + c.newKey + "'";
        server.run("UPDATE \"" + c.table + "\" SET ap_user = 'psql'" + theAddedRow);
        EXPECT_EQ(server.column("SELECT ap_user FROM \"" + c.table + "\"" + theAddedRow),
                  QStringList{"psql"});
        // Deleting the added row through the table's plain name must bring back the earlier list,
        // which also shows that the delete reached no other row.
        server.run("DELETE FROM \"" + c.table + "\"" + theAddedRow);
        EXPECT_EQ(server.column(select), before);
    }
}

// A program's connections share two sessions at most on the server, whatever their number: the
// writing ones one, the read-only ones the other, which takes no change.
// Fetches stream on reading sessions of their own, named so in the server's list of sessions.
TEST_F(BothEngines, AProgramWritesThroughAtMostTwoServerSessions) {
    // The five connections share this one object, unlike the windows of the other tests, which
    // each have their own. The limit on sessions is checked for connections made from the same
    // Databases.
    Databases databases = Databases::Server(server.clerkConnection(), std::chrono::seconds(30));
    // Both parts are held by pointer because the query is given the connection's address before
    // the window is moved into the vector. The connection is declared first, so the query is
    // destroyed before it.
    struct Window {
        std::unique_ptr<TADOConnection> connection;
        std::unique_ptr<TADOQuery> query;
    };
    std::vector<Window> windows;
    // By position, windows 1 and 4 are read-only and windows 0, 2 and 3 may write. The checks
    // below pick their windows by these positions.
    for (const TConnectMode mode :
         {TConnectMode::cmReadWrite, TConnectMode::cmRead, TConnectMode::cmShareDenyNone,
          TConnectMode::cmReadWrite, TConnectMode::cmRead}) {
        Window window{std::make_unique<TADOConnection>(databases), std::make_unique<TADOQuery>()};
        window.connection->SetConnectionString(
            mode == TConnectMode::cmRead ? Connections::kShareDenyNone : Connections::kReadWrite);
        window.connection->SetMode(mode);
        window.query->setObjectName("ADOQuery1");
        window.query->SetConnection(window.connection.get());
        window.query->SQL().Add("select * from customer");
        window.query->Open();
        windows.push_back(std::move(window));
    }
    // The list leaves out the session that asks, by pg_backend_pid(), and those of other databases
    // on the same server. Otherwise the fixture's own session would be counted as one of the
    // program's.
    const QStringList sessions = server.column(
        "SELECT application_name FROM pg_stat_activity WHERE datname = current_database() AND "
        "pid <> pg_backend_pid()");
    // Sessions whose name ends in " (reading)" are taken off the total, as the streaming fetches
    // use those. For five open windows exactly two must remain, one for writing and one for the
    // read-only connections.
    EXPECT_EQ(sessions.size() - sessions.filter(QRegularExpression(" \\(reading\\)$")).size(), 2)
        << sessions.join(", ").toStdString();
    // Window 1 was opened with cmRead. Only the fact of an error is checked, whether it comes at
    // the edit, at the field or at the post.
    TADOQuery& reader = *windows[1].query;
    EXPECT_NE(ErrorOf([&] {
                  reader.Edit();
                  reader.FieldByName("cust_name").SetAsString("no");
                  reader.Post();
              }),
              "");
    // Window 3 shares its session with windows 0 and 2, and its write must still succeed after the
    // refusal in window 1. It stands on the first customer, S001.
    TADOQuery& writer = *windows[3].query;
    EXPECT_EQ(ErrorOf([&] {
                  writer.Edit();
                  writer.FieldByName("cust_name").SetAsString("yes");
                  writer.Post();
              }),
              "");
    // Read through the fixture and not through the program's connections, so the new name must be
    // stored where other sessions can see it.
    EXPECT_EQ(server.column("SELECT cust_name FROM customer WHERE cust_no = 'S001'"),
              QStringList{"yes"});
}
