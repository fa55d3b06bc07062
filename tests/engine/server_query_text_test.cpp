// The program's queries as the server is sent them: rendered from their descriptions, each
// table and column in the catalog's spelling and named with its schema, so that nothing a
// search path could put first stands in for it.
#include <gtest/gtest.h>

#include "postgresql/PgQueryText.h"

namespace {

// Two of the tables as the schema file makes them (a view in public, its rows in quote_rows).
PgCatalog SampleCatalog() {
    PgCatalog catalog;
    catalog.add(1, "quote_rows", "customer", 2, "cust_no");
    catalog.add(1, "quote_rows", "customer", 3, "cust_name");
    catalog.add(2, "quote_rows", "Quomaster", 2, "Cust_no");
    catalog.add(2, "quote_rows", "Quomaster", 3, "quotation_number");
    catalog.add(3, "public", "customer", 1, "cust_no");
    catalog.add(3, "public", "customer", 2, "cust_name");
    catalog.add(4, "public", "Quomaster", 1, "Cust_no");
    catalog.add(4, "public", "Quomaster", 2, "quotation_number");
    return catalog;
}

TEST(ServerQueryTextTest, TheProgramsQueriesInTheServersWords) {
    const PgCatalog catalog = SampleCatalog();
    const Parameters pattern{{":pattern", Value(QStringLiteral("%S1%"))}};
    struct Case {
        const QueryDescription& query;
        const char* storedRows;
        const char* view;
    };
    const Case cases[] = {
        {ProgramQueries::kAllCustomers,
         "SELECT row_no, \"cust_no\", \"cust_name\" FROM quote_rows.\"customer\" ORDER BY row_no",
         "SELECT * FROM \"public\".\"customer\""},
        // The row added last alone; a view keeps no row numbers: its rows come, the last last.
        {ProgramQueries::kLastCustomer,
         "SELECT row_no, \"cust_no\", \"cust_name\" FROM quote_rows.\"customer\" ORDER BY "
         "row_no DESC LIMIT 1",
         "SELECT * FROM \"public\".\"customer\""},
        {ProgramQueries::kCustomersByNumberOrName,
         "SELECT row_no, \"cust_no\", \"cust_name\" FROM quote_rows.\"customer\" WHERE "
         "\"cust_no\" ILIKE $1 ESCAPE '' OR \"cust_name\" ILIKE $1 ESCAPE '' ORDER BY row_no",
         "SELECT * FROM \"public\".\"customer\" WHERE \"cust_no\" ILIKE $1 ESCAPE '' OR "
         "\"cust_name\" ILIKE $1 ESCAPE ''"},
        // The program writes the column in the case it likes; the catalog spells it.
        {ProgramQueries::kHeadersByCustomerNumber,
         "SELECT row_no, \"Cust_no\", \"quotation_number\" FROM quote_rows.\"Quomaster\" WHERE "
         "\"Cust_no\" ILIKE $1 ESCAPE '' ORDER BY row_no",
         "SELECT * FROM \"public\".\"Quomaster\" WHERE \"Cust_no\" ILIKE $1 ESCAPE ''"},
        // Missing values first, as the file sorts them; ties in the order rows were added.
        {ProgramQueries::kHeadersByCustomer,
         "SELECT row_no, \"Cust_no\", \"quotation_number\" FROM quote_rows.\"Quomaster\" ORDER BY "
         "\"Cust_no\" NULLS FIRST, row_no",
         "SELECT * FROM \"public\".\"Quomaster\" ORDER BY \"Cust_no\" NULLS FIRST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.text.toStdString());
        const PgCommand stored = StoredRowsQuery(c.query, pattern, catalog);
        EXPECT_EQ(stored.text.toStdString(), c.storedRows);
        EXPECT_EQ(ViewQuery(c.query, pattern, catalog).text.toStdString(), c.view);
        EXPECT_EQ(stored.values.size(), c.query.matchColumns.isEmpty() ? 0u : 1u);
    }
}

}  // namespace
