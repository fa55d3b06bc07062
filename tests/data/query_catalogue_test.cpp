// Search boxes become contains-matches with the text as a bound parameter.
#include "data/QueryCatalogue.h"
#include "data_fixture.h"

// Search text is checked in two stages: first trimming and the built SQL as plain values, then the
// same kind of search run on the customer table, where row counts show how LIKE reads the typed
// text.
TEST(QueryCatalogueTest, TrimsCharactersUpToTheBlank) {
    const std::pair<QString, QString> cases[] = {
        {"  S001 ", "S001"},
        {QString("\t\nS0\x01") + QChar(0x3000), QString("S0\x01") + QChar(0x3000)},
        {"   ", ""},
        {"", ""},
        {"a b", "a b"},
    };
    // In the second case the trailing U+3000 lies above the blank, so trimming stops there and the
    // \x01 before it stays.
    for (const auto& [text, trimmed] : cases) {
        EXPECT_EQ(TrimmedText(text), trimmed) << text.toStdString();
    }
    // Emptiness is judged before trimming: a lone blank still counts as a search, though it trims
    // to nothing.
    EXPECT_FALSE(SearchBoxIsEmpty(" "));
    EXPECT_TRUE(SearchBoxIsEmpty(""));
}

TEST(QueryCatalogueTest, ContainsMatchBindsThePattern) {
    const SearchQuery q = ContainsMatch("customer", {"cust_no", "cust_name"}, " O'Neil ");
    EXPECT_EQ(q.sql,
              "select * from customer where cust_no like :pattern or cust_name like "
              ":pattern");
    // Both columns share the one name :pattern, so a single value serves both.
    ASSERT_EQ(q.parameters.size(), 1u);
    EXPECT_EQ(std::get<QString>(q.parameters[0].second), "%O'Neil%");
}

// Quotes are searched like any character; wildcards typed by the user keep their meaning.
TEST_F(DataTest, SearchTextsWithQuotesAndWildcards) {
    // S007 has no address, and NULL matches no LIKE pattern, so address searches for "%" or blanks
    // find six of the seven rows.
    RunSql(
        "INSERT INTO customer (cust_no, cust_name, incaddr) VALUES "
        "('S006', 'O''Neil', '1 Main St'), ('S007', '50%', NULL);");
    auto connection = Connect();
    auto query = Query(*connection, Queries::kAllCustomers);
    struct Case {
        QString text;
        SearchQuery (*search)(const QString&);
        int rows;
    };
    const Case cases[] = {
        {"O'Neil", Searches::CustomersByNumberOrName, 1},
        {"'; drop table customer; --", Searches::CustomersByNumberOrName, 0},
        {"50%", Searches::CustomersByNumberOrName, 1},
        {"%", Searches::CustomersByAddress, 6},  // every row whose address holds a value
        {"   ", Searches::CustomersByAddress, 6},
        {"S00_", Searches::CustomersByNumber, 7},
        {"s001", Searches::CustomersByNumber, 1},  // LIKE ignores the case of ASCII letters
        {"五金", Searches::CustomersByNumberOrName, 1},
        {"S006", Searches::CustomersByNumberOrName, 1},
    };
    for (const Case& c : cases) {
        OpenSearch(*query, c.search(c.text));
        EXPECT_EQ(query->RecordCount(), c.rows) << c.text.toStdString();
    }
    // Seven rows remain, so the "drop table" text was only searched for, not run.
    EXPECT_EQ(Column("customer", "cust_no").size(), 7);
}
