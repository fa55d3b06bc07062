// Two workstations' Main on one server database, each with its customer window open and worked
// by a clerk: what one stores the other sees at its next New, and of two edits of the same
// customer the later save is refused and stays in its window, so that nothing is overwritten
// unseen.
#include <gtest/gtest.h>

#include "support/HelperProcess.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"
#include "support/testkit/QtPrinters.h"

namespace {

const QString kRowChanged =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

class ServerTwoMainsTest : public ::testing::Test {
  protected:
    // The clerk's answer to one command of a workstation.
    static QString Do(reliability::HelperProcess& main, const QString& command) {
        main.Send(command);
        return main.WaitForLine();
    }
    QStringList Stored(const QString& sql) const { return database.column(sql); }

    const testsupport::TempWorkDir work;
    const testsupport::ServerDatabase database{testsupport::RequiredTestServer(), true};
    reliability::HelperProcess a{
        work.path(), {"main"}, reliability::ChildEnvironment(database.clerkConnection())};
    reliability::HelperProcess b{
        work.path(), {"main"}, reliability::ChildEnvironment(database.clerkConnection())};

    void SetUp() override {
        for (reliability::HelperProcess* main : {&a, &b}) {
            ASSERT_EQ(main->WaitForLine(), "open ok 5") << main->ErrorOutput().toStdString();
        }
    }
    void TearDown() override {
        for (reliability::HelperProcess* main : {&a, &b}) {
            EXPECT_EQ(Do(*main, "quit"), "bye");
            EXPECT_TRUE(main->WaitForExit(10000) && main->ExitedNormally() && main->ExitCode() == 0)
                << main->ErrorOutput().toStdString();
        }
    }
};

}  // namespace

TEST_F(ServerTwoMainsTest, ACustomerAddedInOneIsNumberedPastInTheOther) {
    EXPECT_EQ(Do(a, "new"), "S006");
    EXPECT_EQ(Do(a, "type DBEdit2 甲站新客"), "ok");
    EXPECT_EQ(Do(a, "save"), "ok");
    EXPECT_EQ(Do(b, "new"), "S007");  // New reads the stored numbers again
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S006'"),
              QStringList{"甲站新客"});
    EXPECT_EQ(Do(b, "type DBEdit2 乙站新客"), "ok");
    EXPECT_EQ(Do(b, "save"), "ok");
    EXPECT_EQ(Stored("select cust_no || ' ' || cust_name from customer where cust_no > 'S005' "
                     "order by cust_no"),
              QStringList({"S006 甲站新客", "S007 乙站新客"}));
}

TEST_F(ServerTwoMainsTest, OfTwoEditsOfOneCustomerTheLaterSaveIsRefusedAndStaysPending) {
    for (reliability::HelperProcess* main : {&a, &b}) {
        EXPECT_EQ(Do(*main, "find S003"), "S003");
        EXPECT_EQ(Do(*main, "edit"), "ok");
    }
    EXPECT_EQ(Do(a, "type DBEdit2 甲站改名"), "ok");
    EXPECT_EQ(Do(b, "type DBEdit2 乙站改名"), "ok");
    EXPECT_EQ(Do(a, "save"), "ok");
    EXPECT_EQ(Do(b, "save"), "error " + kRowChanged);
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S003'"),
              QStringList{"甲站改名"});
    EXPECT_EQ(Do(b, "show DBEdit2"), "乙站改名");
    EXPECT_EQ(Do(a, "show DBEdit2"), "甲站改名");
}
