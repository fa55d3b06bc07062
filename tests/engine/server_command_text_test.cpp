// Commands written for the file as the server is sent them: every table named with its schema,
// so that nothing a search path could put first stands in for it.
#include <gtest/gtest.h>

#include "postgresql/PgCommandText.h"

namespace {

// The three tables as the schema file makes them (a view in public, its rows in quote_rows) and
// one of the system catalog's.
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
    catalog.add(5, "pg_catalog", "pg_stat_activity", 1, "pid");
    return catalog;
}

TEST(ServerCommandTextTest, TablesAreNamedWithTheirSchema) {
    const PgCatalog catalog = SampleCatalog();
    struct Case {
        const char* written;
        const char* sent;
    };
    const Case cases[] = {
        {"select * from customer where cust_no like :p",
         "select * from public.customer where cust_no ILIKE $1 ESCAPE ''"},
        {"select q.cust_no, q.Quotation_Number from QUOMASTER q",
         "select q.\"Cust_no\", q.quotation_number from public.\"Quomaster\" q"},
        {"select customer.cust_name from Customer join quomaster on customer.cust_no = "
         "quomaster.cust_no",
         "select customer.cust_name from public.customer join public.\"Quomaster\" on "
         "customer.cust_no = \"Quomaster\".\"Cust_no\""},
        {"select pid from pg_stat_activity", "select pid from pg_catalog.pg_stat_activity"},
        {"select 'customer' from \"customer\"", "select 'customer' from \"customer\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(TranslateCommand(c.written, {{":p", Value(QStringLiteral("S%"))}}, catalog)
                      .text.toStdString(),
                  c.sent);
    }
}

}  // namespace
