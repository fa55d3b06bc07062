#pragma once
// The modes of the reliability helper, a child process that the tests start, kill and race.
// Each mode works in the folder it is given (data.mdb there) and reports on standard output,
// one line per event, written unbuffered so that a line is out before the next step begins.

#include <QStringList>
#include <memory>

#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"

namespace helper {

// writer <seed>: posts, changes and deletes customer rows forever; "I n v", "U n v", "D n" after
// each write the data layer acknowledged.
int RunWriter(const QStringList& args);
// contend <tag> <attempts> [replace-percent]: raises the version column of the customer rows,
// by a post of the changed row or, in that share of the attempts, by deleting the row and adding
// it again one version on; "D cust_no version" for a done delete, "A cust_no version tel1" for
// an accepted write, "C cust_no intact|broken post|delete" for a refused one, "E message" for any
// other error.
int RunContend(const QStringList& args);
// clerk [--unprivileged]: connect, open, read, append and post one customer, one line per step.
int RunClerk(const QStringList& args);
// window: opens the customers once, then runs the commands of standard input, one a line
// ("append <cust_no>", "edit <cust_no> <name>", "delete <cust_no>", "post", "quit"), each
// answered "<command> ok" or "<command> error <message>".
int RunWindow(const QStringList& args);
// main: one workstation's Main with its customer window opened from the menu, worked by the
// commands of standard input as a clerk works it: "new" (answers the proposed number), "type
// <box> <text>" (types over the box's text), "edit", "save", "find <cust_no>" (clicks its grid
// row; answers the number shown), "show <box>" (its text), "quit" ("bye"). Every other answer is
// "ok", or "error <text>" for the error boxes the command brought up. It starts with "open ok
// <rows in the grid>".
int RunMain(const QStringList& args);
// hold-lock <ms>: takes the file's write lock, says "locked", holds it, releases it.
int RunHoldLock(const QStringList& args);

void Say(const QString& line);

// The customer query as the customer window makes it, on its own connection.
struct CustomerQuery {
    std::unique_ptr<Databases> databases;  // chosen as a program starting now would
    std::unique_ptr<TADOConnection> connection;
    std::unique_ptr<TADOQuery> query;
};
CustomerQuery MakeCustomerQuery();

}  // namespace helper
