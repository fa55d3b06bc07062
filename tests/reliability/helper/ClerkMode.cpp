// What a clerk's first minute does to a data file: connect, open the customers, read the last
// customer number, add a customer. Each step reports "step ok" or "step error <message>"; the
// first error ends the run, as it ends a command.
#include <pwd.h>
#include <unistd.h>

#include <functional>

#include "engine/DatabaseError.h"
#include "helper/HelperModes.h"

namespace helper {

namespace {

// Root writes to any file whatever its mode; a read-only file is only read-only to others.
bool DropRootPrivileges() {
    if (geteuid() != 0) {
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    return nobody && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}

}  // namespace

int RunClerk(const QStringList& args) {
    if (args.contains("--unprivileged") && !DropRootPrivileges()) {
        Say("setup error cannot drop privileges");
        return 1;
    }
    CustomerQuery customers = MakeCustomerQuery();
    TADOQuery& query = *customers.query;
    const std::pair<QString, std::function<void()>> steps[] = {
        {"connect", [&] { customers.connection->Open(); }},
        {"open", [&] { query.Open(); }},
        {"read", [&] { query.Last(), query.FieldByName("cust_no").AsString(); }},
        {"post",
         [&] {
             query.Append();
             query.FieldByName("cust_no").SetAsString("S999");
             query.Post();
         }},
    };
    for (const auto& [name, step] : steps) {
        try {
            step();
            Say(name + " ok");
        } catch (const EDatabaseError& e) {
            Say(name + " error " + e.message());
            return 0;
        }
    }
    return 0;
}

}  // namespace helper
