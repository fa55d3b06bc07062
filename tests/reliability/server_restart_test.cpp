// The server stopped and started again while a workstation's customer window stays open. The
// command that meets the stopped server fails with a sentence naming the server and the
// database (never the password), as does every try while it is down; once it is back, the
// same pending write lands. The workstation never crashes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "support/HelperProcess.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"
#include "support/testkit/QtPrinters.h"

namespace {

struct Interrupted {
    const char* what;
    QString command;  // typed while the server is down
    QString retry;    // the clerk's next try at the same write
    QString check;    // what the database holds once it landed
    QString landed;
};

// The answer's words: "<command> ok" or "<command> error <message>".
QString Verb(const QString& command) {
    return command.section(' ', 0, 0);
}

}  // namespace

TEST(ServerOutageTest, AWindowOpenAcrossAServerRestartFailsClearlyThenWrites) {
    const testsupport::PrivateTestServer owned(
        QDir(testsupport::RequiredTestServer().folder)
            .filePath(QStringLiteral("rely-restart-%1").arg(QCoreApplication::applicationPid())));
    const testsupport::TestServer& server = owned.server();
    const testsupport::ServerDatabase database(server, true);
    const testsupport::TempWorkDir work;
    // The clerk's role over TCP, with the password in the connection string.
    reliability::HelperProcess window(
        work.path(), {"window"},
        reliability::ChildEnvironment(database.tcpConnection(server.password)));
    ASSERT_EQ(window.WaitForLine(), "open ok 5") << window.ErrorOutput().toStdString();

    const QString where =
        " database " + database.name() + " on the database server at 127.0.0.1 port " + server.port;
    const Interrupted cases[] = {
        {.what = "a new customer",
         .command = "append S900",
         .retry = "post",
         .check = "select count(*) from customer where cust_no = 'S900'",
         .landed = "1"},
        {.what = "a changed customer",
         .command = "edit S001 重新連線後",
         .retry = "post",
         .check = "select cust_name from customer where cust_no = 'S001'",
         .landed = "重新連線後"},
        {.what = "a deleted customer",
         .command = "delete S002",
         .retry = "delete S002",
         .check = "select count(*) from customer where cust_no = 'S002'",
         .landed = "0"},
    };
    for (const Interrupted& c : cases) {
        SCOPED_TRACE(c.what);
        owned.halt();
        window.Send(c.command);
        const QString lost = window.WaitForLine();
        EXPECT_TRUE(lost.startsWith(Verb(c.command) + " error The connection to" + where))
            << lost.toStdString();
        window.Send(c.retry);
        const QString down = window.WaitForLine();
        EXPECT_TRUE(down.startsWith(Verb(c.retry) + " error Cannot connect to" + where +
                                    ": the server cannot be reached"))
            << down.toStdString();
        for (const QString& error : {lost, down}) {
            EXPECT_FALSE(error.contains(server.password)) << error.toStdString();
        }
        owned.restart();
        window.Send(c.retry);
        EXPECT_EQ(window.WaitForLine(), Verb(c.retry) + " ok");
        EXPECT_EQ(database.column(c.check), QStringList{c.landed});
    }
    window.Send("quit");
    ASSERT_TRUE(window.WaitForExit(10000));
    EXPECT_TRUE(window.ExitedNormally() && window.ExitCode() == 0)
        << window.ErrorOutput().toStdString();
    EXPECT_EQ(database.column("select count(*) from customer"), QStringList{"5"});
}
