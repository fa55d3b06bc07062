// The customer window's numbering on both engines. The next customer number follows the last
// stored one, the last row of the customer table in its natural order: a changed customer
// keeps its place there on the server as in the file, so it never becomes the last.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "customer_rig.h"
#include "support/test_server.h"

namespace {

enum class EngineKind { File, Server };

// The window's rig on data.mdb, or on a fresh copy of the sample database on the test server.
struct RigOn {
    explicit RigOn(EngineKind kind)
        : server(kind == EngineKind::Server ? testsupport::UseTestServerWhenNamed(true)
                                            : testsupport::ServerWhenNamed{}),
          rig(std::make_unique<CustomerRig>()) {}

    testsupport::ServerWhenNamed server;
    std::unique_ptr<CustomerRig> rig;
};

QStringList NumbersInNaturalOrder(CustomerRig& t) {
    QStringList numbers;
    t.query.Close();
    t.query.Open();
    for (t.query.First(); !t.query.Eof(); t.query.Next()) {
        numbers << t.query.FieldByName("cust_no").AsString();
    }
    return numbers;
}

}  // namespace

TEST(CustomerNumberOnBothEngines, NewFollowsTheLastAddedAfterEarlierCustomersChanged) {
    struct Case {
        const char* what;
        QString added = {};   // a customer saved first, under New's number
        QStringList changed;  // then these edited, in this order
        QStringList order;
        QString proposed;
    };
    const QStringList samples = {"S001", "S002", "S003", "S004", "S005"};
    const Case cases[] = {
        {.what = "an earlier customer changed",
         .changed = {"S002"},
         .order = samples,
         .proposed = "S006"},
        {.what = "the first, then the last changed",
         .changed = {"S001", "S005"},
         .order = samples,
         .proposed = "S006"},
        {.what = "a customer added, then earlier ones changed",
         .added = "新客戶",
         .changed = {"S003", "S001"},
         .order = samples + QStringList{"S006"},
         .proposed = "S007"},
    };
    for (EngineKind kind : {EngineKind::File, EngineKind::Server}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == EngineKind::File ? "file: " : "server: ") + c.what);
            RigOn on(kind);
            ASSERT_TRUE(kind == EngineKind::File || on.server.database)
                << "QUOTE_TEST_POSTGRES names no test server";
            CustomerRig& t = *on.rig;
            if (!c.added.isEmpty()) {
                t.logic.New();
                t.cust_name.SetText(c.added);
                t.logic.Save();
            }
            for (const QString& number : c.changed) {
                ASSERT_TRUE(t.query.Locate("cust_no", number));
                t.logic.Edit();
                t.tel2.SetText("0911-000000");
                t.logic.Save();
                ASSERT_EQ(t.query.State(), dsBrowse);
            }
            EXPECT_EQ(NumbersInNaturalOrder(t), c.order);
            t.logic.New();
            EXPECT_EQ(t.cust_no.Text(), c.proposed);
        }
    }
}
