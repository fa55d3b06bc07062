// A customer window left open: the data set is opened once, then each line on standard input is
// one command of the clerk's, answered "<command> ok" or "<command> error <message>". A failed
// command leaves the data set as the failure left it, so "post" tries the pending row again.
#include <QTextStream>
#include <functional>
#include <map>

#include "engine/DatabaseError.h"
#include "helper/HelperModes.h"

namespace helper {

namespace {

using Command = std::function<void(TADOQuery&, const QStringList&)>;

void LocateOrFail(TADOQuery& query, const QString& custNo) {
    if (!query.Locate("cust_no", custNo)) {
        throw EDatabaseError("no customer " + custNo + " in the window");
    }
}

const std::map<QString, Command>& Commands() {
    static const std::map<QString, Command> commands = {
        {"append",
         [](TADOQuery& query, const QStringList& words) {
             query.Append();
             query.FieldByName("cust_no").SetAsString(words.value(1));
             query.Post();
         }},
        {"edit",
         [](TADOQuery& query, const QStringList& words) {
             LocateOrFail(query, words.value(1));
             query.Edit();
             query.FieldByName("cust_name").SetAsString(words.value(2));
             query.Post();
         }},
        {"delete",
         [](TADOQuery& query, const QStringList& words) {
             LocateOrFail(query, words.value(1));
             query.Delete();
         }},
        {"post", [](TADOQuery& query, const QStringList&) { query.Post(); }},
    };
    return commands;
}

}  // namespace

int RunWindow(const QStringList&) {
    CustomerQuery customers = MakeCustomerQuery();
    TADOQuery& query = *customers.query;
    query.Open();
    Say(QStringLiteral("open ok %1").arg(query.RecordCount()));
    QTextStream input(stdin);
    for (QString line = input.readLine(); !line.isNull() && line != "quit";
         line = input.readLine()) {
        const QStringList words = line.split(' ');
        const auto command = Commands().find(words.value(0));
        if (command == Commands().end()) {
            Say(words.value(0) + " error unknown command");
            continue;
        }
        try {
            command->second(query, words);
            Say(words.value(0) + " ok");
        } catch (const EDatabaseError& e) {
            Say(words.value(0) + " error " + e.message());
        }
    }
    return 0;
}

}  // namespace helper
