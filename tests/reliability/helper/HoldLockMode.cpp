// Another program holding data.mdb's write lock: a plain SQLite connection inside a write
// transaction that writes nothing.
#include <sqlite3.h>

#include <QThread>

#include "helper/HelperModes.h"

namespace helper {

int RunHoldLock(const QStringList& args) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2("data.mdb", &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Say("E " + QString::fromUtf8(sqlite3_errmsg(db.get())));
        return 1;
    }
    Say("locked");
    QThread::msleep(args.value(0).toULong());
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    Say("released");
    return 0;
}

}  // namespace helper
