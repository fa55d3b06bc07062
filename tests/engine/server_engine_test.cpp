// The engine seam on the server behaves as on the file wherever the data sets rely on it:
// what a fetch describes and returns, writes that hand back the stored row and its id,
// optimistic refusals, rows identical in every column, duplicate keys, and what clerks type.
#include <QStringList>
#include <functional>
#include <map>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "engine/EngineMessages.h"
#include "server_fixture.h"

namespace {

constexpr EngineKind kBoth[] = {EngineKind::File, EngineKind::Server};

std::vector<std::vector<Value>> RowsOf(const FetchResult& result) {
    std::vector<std::vector<Value>> rows;
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        rows.push_back(result.rows.values(static_cast<RowRef>(r)));
    }
    return rows;
}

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
    Databases databases = Databases::Choose();
    TADOConnection connection{databases};
    TADOQuery query;
};

std::unique_ptr<WindowQuery> BothEngines::OpenQuery(EngineKind kind, const QString& sql) const {
    const testsupport::ScopedEnvironment variable(
        kServerConnectionVariable,
        kind == EngineKind::Server ? server.clerkConnection() : QString());
    auto window = std::make_unique<WindowQuery>();
    window->connection.SetConnectionString(Connections::kReadWrite);
    window->query.setObjectName("ADOQuery1");
    window->query.SetConnection(&window->connection);
    window->query.SQL().Add(sql);
    window->query.Open();
    return window;
}

namespace {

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
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        if (ValueToText(result.rows.value(static_cast<RowRef>(r), 0)) == key) {
            return static_cast<RowRef>(r);
        }
    }
    throw std::runtime_error("no row " + key.toStdString());
}

std::string Text(const Value& value) {
    return ValueToText(value).toStdString();
}

}  // namespace

TEST_F(BothEngines, FetchesDescribeAndReturnTheSameAsTheFile) {
    struct Case {
        const char* what;
        QString sql;
        Parameters parameters = {};
        bool writable;
    };
    const Case cases[] = {
        {.what = "customers", .sql = "select * from customer", .writable = true},
        {.what = "headers", .sql = "select * from Quomaster", .writable = true},
        {.what = "lines", .sql = "select * from QuoDilate", .writable = true},
        {.what = "names in another case",
         .sql = "select * from quodilate where CUST_NO = :c and Quotation_Number = :q "
                "order by serial_number",
         .parameters = {{":c", QString("S001")}, {":q", QString("Q2026001")}},
         .writable = true},
        {.what = "like ignores case",
         .sql = "select cust_no, cust_name from customer where cust_no like :p",
         .parameters = {{":p", QString("%s00%")}},
         .writable = true},
        {.what = "one parameter twice",
         .sql = "select cust_no from customer where cust_no = :k or create_date = :k",
         .parameters = {{":k", QString("S002")}},
         .writable = true},
        {.what = "a literal holding a colon and a quote",
         .sql = "select cust_no from customer where cust_name <> 'a:b''c' order by cust_no",
         .writable = true},
        {.what = "an expression", .sql = "select count(*) as n from customer", .writable = false},
        {.what = "one table twice",
         .sql = "select a.cust_no from customer a, customer b where a.cust_no = b.cust_no",
         .writable = false},
        {.what = "two tables under aliases",
         .sql = "select c.cust_no, q.quotation_number from customer c, Quomaster q "
                "where c.cust_no = q.Cust_no order by q.quotation_number",
         .writable = false},
    };
    const auto file = Open(EngineKind::File);
    const auto server = Open(EngineKind::Server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FetchResult expected = file->fetch(c.sql, c.parameters);
        const FetchResult actual = server->fetch(c.sql, c.parameters);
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
        EXPECT_EQ(actual.table.isEmpty(), !c.writable);
        EXPECT_EQ(actual.table, expected.table);
        EXPECT_FALSE(expected.rows.size() == 0 && c.writable) << "the case should find rows";
        EXPECT_EQ(RowsOf(actual), RowsOf(expected));
    }
}

// Insert, change twice, read back and delete, each time by the id the engine handed back:
// the server moves a changed row, so only the id of the last write still finds it.
TEST_F(BothEngines, WritesHandBackTheStoredRowAndTheIdThatFindsItNext) {
    std::map<EngineKind, std::vector<std::vector<Value>>> stored;
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult customers = engine->fetch("select * from customer", {});
        const RowTarget target = TargetOf(customers);
        std::vector<Value> row(target.columns.size());
        const int number = ColumnIndex(customers, "cust_no");
        const int name = ColumnIndex(customers, "cust_name");
        const int lastDate = ColumnIndex(customers, "last_date");
        row[number] = QString("S100");
        row[name] = QString("新客戶");
        row[lastDate] = QString("2026-12-15");
        auto [id, inserted] =
            engine->insertRow(target, {number, name, lastDate}, row, NewWriteKey());
        EXPECT_EQ(Text(inserted[lastDate]), "2026-12-15");  // a date alone, as written

        std::vector<Value> renamed = inserted;
        renamed[name] = QString("改名");
        auto [renamedId, afterRename] = engine->updateRow(target, id, inserted, {name}, renamed);
        std::vector<Value> timed = afterRename;
        timed[lastDate] = QString("2026-12-15 14:30:00");
        auto [timedId, afterTime] =
            engine->updateRow(target, renamedId, afterRename, {lastDate}, timed);
        EXPECT_EQ(Text(afterTime[name]), "改名");
        EXPECT_EQ(Text(afterTime[lastDate]), "2026-12-15 14:30:00");
        EXPECT_EQ(engine->readRow(target, timedId), std::optional(afterTime));

        engine->deleteRow(target, timedId, afterTime);
        EXPECT_EQ(engine->readRow(target, timedId), std::nullopt);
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
            const QString error = ErrorOf([&] {
                if (c.mineDeletes) {
                    mine->deleteRow(target, mineFetched.rows.rowId(row), original);
                } else {
                    mine->updateRow(target, mineFetched.rows.rowId(row), original, {tel},
                                    mineChanged);
                }
            });
            EXPECT_EQ(error, QString::fromUtf8(kRowCannotBeLocated));
            const FetchResult after =
                mine->fetch("select tel1 from customer where cust_no = :k", {{":k", original[0]}});
            EXPECT_EQ(after.rows.size(), c.otherDeletes ? 0u : 1u);
            if (!c.otherDeletes && after.rows.size() == 1) {
                EXPECT_EQ(Text(after.rows.value(0, 0)), "theirs");
            }
        }
    }
}

// Two lines alike in every column: a change or a delete reaches exactly one of them.
TEST_F(BothEngines, OfIdenticalRowsOneChangesNeverBothOrNone) {
    const QString sql = "select * from QuoDilate where quotation_number = 'TWIN'";
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult lines = engine->fetch("select * from QuoDilate", {});
        const RowTarget target = TargetOf(lines);
        const int number = ColumnIndex(lines, "quotation_number");
        const int serial = ColumnIndex(lines, "serial_number");
        const int product = ColumnIndex(lines, "name_number");
        std::vector<Value> twin(target.columns.size());
        twin[number] = QString("TWIN");
        twin[serial] = std::int64_t{1};
        twin[product] = QString("same");
        engine->insertRow(target, {number, serial, product}, twin, NewWriteKey());
        engine->insertRow(target, {number, serial, product}, twin, NewWriteKey());

        FetchResult twins = engine->fetch(sql, {});
        ASSERT_EQ(twins.rows.size(), 2u);
        EXPECT_NE(twins.rows.rowId(0), twins.rows.rowId(1));
        std::vector<Value> changed = twins.rows.values(0);
        changed[product] = QString("changed");
        engine->updateRow(target, twins.rows.rowId(0), twins.rows.values(0), {product}, changed);
        QStringList products;
        twins = engine->fetch(sql + " order by name_number", {});
        for (const auto& row : RowsOf(twins)) {
            products << ValueToText(row[product]);
        }
        EXPECT_EQ(products, QStringList({"changed", "same"}));

        engine->deleteRow(target, twins.rows.rowId(1), twins.rows.values(1));
        twins = engine->fetch(sql, {});
        ASSERT_EQ(twins.rows.size(), 1u);
        EXPECT_EQ(Text(twins.rows.value(0, product)), "changed");
    }
}

// A duplicate key names its table, columns and values as on the file; the engine's own words
// follow.
TEST_F(BothEngines, DuplicateKeysAreToldAsOnTheFile) {
    struct Case {
        const char* what;
        QString table;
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
            const FetchResult fetched = engine->fetch("select * from " + c.table, {});
            const RowTarget target = TargetOf(fetched);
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
            EXPECT_TRUE(error.startsWith(c.expected + "; ")) << error.toStdString();
            EXPECT_EQ(engine->fetch("select * from " + c.table, {}).rows.size(),
                      fetched.rows.size());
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
    int key = 0;
    for (const Case& c : cases) {
        ++key;
        std::map<EngineKind, QString> outcome;
        for (EngineKind kind : kBoth) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
            const std::unique_ptr<WindowQuery> window = OpenQuery(kind, "select * from " + c.table);
            TADOQuery& query = window->query;
            const QString number = QStringLiteral("N%1").arg(key);
            const QString error = ErrorOf([&] {
                query.Append();
                query.FieldByName("cust_no").SetAsString(number);
                if (c.table == "Quomaster") {
                    query.FieldByName("quotation_number").SetAsString(number);
                }
                query.FieldByName(c.column).SetAsString(c.typed);
                query.Post();
            });
            query.Cancel();
            TADOQuery reread;
            reread.SetConnection(&window->connection);
            reread.SQL().Add("select * from " + c.table + " where cust_no = '" + number + "'");
            reread.Open();
            outcome[kind] = error.isEmpty() ? reread.FieldByName(c.column).AsString() : error;
            EXPECT_TRUE(outcome[kind].startsWith(c.expected)) << outcome[kind].toStdString();
            EXPECT_EQ(reread.RecordCount(), error.isEmpty() ? 1 : 0);
        }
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
        const RowTarget target{engine->fetch("select * from customer", {}).table, {"cust_no"}};
        const auto numbers = [&] {
            QStringList stored;
            for (const auto& row : RowsOf(engine->fetch("select cust_no from customer", {}))) {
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
                 throw EDatabaseError("stop");
             },
             {}},
            {"a write refused after another",
             [&] {
                 WriteUnit unit(*engine);
                 add("U4");
                 add("S001");
                 unit.commit();
             },
             {}},
            {"a joined unit committed with the outer one",
             [&] {
                 WriteUnit outer(*engine);
                 {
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
                 ErrorOf([&] {
                     WriteUnit inner(*engine);
                     add("U8");
                     throw EDatabaseError("x");
                 });
                 outer.commit();
             },
             {}},
        };
        QStringList expected;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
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
        const std::unique_ptr<WindowQuery> window =
            OpenQuery(kind, "select * from customer where cust_no = 'S002'");
        TADOQuery& query = window->query;
        for (const QString tel : {"first", "second"}) {
            EXPECT_EQ(ErrorOf([&] {
                          query.Edit();
                          query.FieldByName("tel1").SetAsString(tel);
                          query.Post();
                      }),
                      "");
        }
        EXPECT_EQ(ErrorOf([&] { query.Delete(); }), "");
        const auto engine = Open(kind);
        EXPECT_EQ(engine->fetch("select * from customer where cust_no = 'S002'", {}).rows.size(),
                  0u);
    }
}

// Rows come in the order they were added, and a change keeps a row's place and its id: three
// rows added, the first changed, a fourth added give the same order on both engines, whether
// the command orders them or not (rows the order ties keep their natural order).
TEST_F(BothEngines, NaturalOrderIsTheOrderRowsWereAddedWhateverChanged) {
    struct Case {
        const char* what;
        QString sql;
        QStringList numbers;
    };
    const QStringList samples = {"S001", "S002", "S003", "S004", "S005"};
    const Case cases[] = {
        {.what = "the whole table",
         .sql = "select * from customer",
         .numbers = samples + QStringList{"N3", "N1", "N2", "N4"}},
        {.what = "some columns, a condition",
         .sql = "select cust_no, tel1 from customer where cust_no like 'n%'",
         .numbers = {"N3", "N1", "N2", "N4"}},
        {.what = "every column of an alias",
         .sql = "select c.* from customer c where c.cust_no like 'N%'",
         .numbers = {"N3", "N1", "N2", "N4"}},
        {.what = "columns named by their table",
         .sql = "select customer.cust_no from customer where customer.tel1 is null",
         .numbers = {"N1", "N2", "N4"}},
        {.what = "ordered by a column with ties",
         .sql = "select * from customer order by sales desc",
         .numbers = samples + QStringList{"N1", "N4", "N3", "N2"}},
        {.what = "ordered, then limited",
         .sql = "select cust_no from customer order by sales limit 3",
         .numbers = {"N3", "N2", "N1"}},
        {.what = "ordered by a column some rows lack: missing values first",
         .sql = "select cust_no from customer where cust_no like 'N%' order by tel1",
         .numbers = {"N1", "N2", "N4", "N3"}},
        {.what = "the same going down: missing values last",
         .sql = "select cust_no from customer where cust_no like 'N%' order by tel1 desc",
         .numbers = {"N3", "N1", "N2", "N4"}},
    };
    std::map<EngineKind, std::map<QString, QStringList>> seen;
    for (EngineKind kind : kBoth) {
        SCOPED_TRACE(NameOf(kind));
        const auto engine = Open(kind);
        const FetchResult customers = engine->fetch("select * from customer", {});
        const RowTarget target = TargetOf(customers);
        const int number = ColumnIndex(customers, "cust_no");
        const int sales = ColumnIndex(customers, "sales");
        // Sales names "A" and "Z" sort before the samples' (all one name in Chinese).
        const auto add = [&](const char* code, const char* salesName) {
            std::vector<Value> row(target.columns.size());
            row[number] = QString(code);
            row[sales] = QString(salesName);
            return engine->insertRow(target, {number, sales}, row, NewWriteKey());
        };
        auto [firstId, first] = add("N3", "A");
        add("N1", "Z");
        add("N2", "A");
        std::vector<Value> changed = first;
        changed[ColumnIndex(customers, "tel1")] = QString("changed");
        const auto [changedId, afterChange] =
            engine->updateRow(target, firstId, first, {ColumnIndex(customers, "tel1")}, changed);
        EXPECT_EQ(changedId, firstId) << "a change keeps the row's id";
        EXPECT_EQ(engine->readRow(target, firstId), std::optional(afterChange));
        add("N4", "Z");
        for (const Case& c : cases) {
            QStringList numbers;
            const FetchResult fetched = engine->fetch(c.sql, {});
            for (const auto& row : RowsOf(fetched)) {
                numbers << ValueToText(row[0]);
            }
            EXPECT_EQ(numbers, c.numbers) << c.what;
            EXPECT_EQ(fetched.table, "customer")
                << c.what << ": rows of one table are written back";
            seen[kind][c.what] = numbers;
        }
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
        for (const ColumnInfo& column : file->fetch("select * from " + c.table, {}).columns) {
            fileColumns << column.name;
        }
        const QStringList readerColumns = server.column(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' "
            "AND table_name = '" +
            c.table + "' ORDER BY ordinal_position");
        EXPECT_EQ(readerColumns, fileColumns);

        // The first stored row changed, a row added: the reader sees the added one last.
        const QString select = "SELECT " + c.key + " FROM \"" + c.table + "\"";
        const QStringList before = server.column(select);
        const FetchResult rows = engine->fetch("select * from " + c.table, {});
        const RowTarget target = TargetOf(rows);
        std::vector<Value> changed = rows.rows.values(0);
        changed.back() = QString("2026-12-15 10:00:00");  // a time each table ends with
        engine->updateRow(target, rows.rows.rowId(0), rows.rows.values(0),
                          {static_cast<int>(changed.size() - 1)}, changed);
        std::vector<Value> added(target.columns.size());
        added[0] = c.newKey;
        engine->insertRow(target, {0}, added, NewWriteKey());
        EXPECT_EQ(server.column(select), before + QStringList{c.newKey});

        // The reader writes through the same names.
        const QString theAddedRow = " WHERE " + c.key + " = '" + c.newKey + "'";
        server.run("UPDATE \"" + c.table + "\" SET ap_user = 'psql'" + theAddedRow);
        EXPECT_EQ(server.column("SELECT ap_user FROM \"" + c.table + "\"" + theAddedRow),
                  QStringList{"psql"});
        server.run("DELETE FROM \"" + c.table + "\"" + theAddedRow);
        EXPECT_EQ(server.column(select), before);
    }
}

// On the server "order by 2" names the second column the command selects, though each row's
// number is fetched before it. (The file's engine reads its own row id first as well, and
// there the position counts it.)
TEST_F(BothEngines, OnTheServerOrderByPositionNamesTheSelectedColumn) {
    const auto engine = Open(EngineKind::Server);
    QStringList numbers;
    for (const auto& row :
         RowsOf(engine->fetch("select cust_no, sales from customer order by 2, 1 desc", {}))) {
        numbers << ValueToText(row[0]);
    }
    EXPECT_EQ(numbers, QStringList({"S005", "S004", "S003", "S002", "S001"}));
}

// A program's connections share two sessions at most on the server, whatever their number: the
// writing ones one, the read-only ones the other, which takes no change.
TEST_F(BothEngines, AProgramHoldsAtMostTwoServerSessions) {
    Databases databases = Databases::Server(server.clerkConnection(), std::chrono::seconds(30));
    struct Window {
        std::unique_ptr<TADOConnection> connection;
        std::unique_ptr<TADOQuery> query;
    };
    std::vector<Window> windows;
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
    const QStringList sessions = server.column(
        "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
        "pid <> pg_backend_pid()");
    EXPECT_EQ(sessions.size(), 2);
    TADOQuery& reader = *windows[1].query;
    EXPECT_NE(ErrorOf([&] {
                  reader.Edit();
                  reader.FieldByName("cust_name").SetAsString("no");
                  reader.Post();
              }),
              "");
    TADOQuery& writer = *windows[3].query;
    EXPECT_EQ(ErrorOf([&] {
                  writer.Edit();
                  writer.FieldByName("cust_name").SetAsString("yes");
                  writer.Post();
              }),
              "");
    EXPECT_EQ(server.column("SELECT cust_name FROM customer WHERE cust_no = 'S001'"),
              QStringList{"yes"});
}
