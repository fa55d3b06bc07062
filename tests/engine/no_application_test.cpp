// The file engine reads the same in a program without a Qt application: an open hands over its
// first rows and reads on in the background, and a write of the program first reads it to its
// end instead of waiting for the lock that read holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "engine/ConnectionString.h"
#include "engine/Databases.h"
#include "engine/Engine.h"

TEST(NoApplicationTest, AnOpenReadsOnAndTheProgramsWriteFinishesItFirst) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("data.mdb", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE customer (cust_no VARCHAR(10), cust_name VARCHAR(30));"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 5000) INSERT INTO customer SELECT 'T' || i, 'name' FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Databases databases = Databases::File();
    const ConnectionSettings settings = ParseConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data.mdb", TConnectMode::cmReadWrite);
    const auto reader = databases.open(settings);
    const auto writer = databases.open(settings);
    FetchResult customers = reader->open("select * from customer", {}, 200, OpenWait::ForFirstRow);
    ASSERT_NE(customers.rest, nullptr) << "read whole at the open";
    customers.rest->attach(&customers.rows);
    EXPECT_LT(customers.rows.size(), 5000u);

    QElapsedTimer clock;
    clock.start();
    writer->insertRow({customers.table, {"cust_no", "cust_name"}}, {0}, {QString("T5001"), {}},
                      NewWriteKey());
    EXPECT_LT(clock.elapsed(), 2000) << "the write waited for the program's own read";
    EXPECT_EQ(customers.rows.size(), 5000u) << "the read came to its end before the write";
}
