/*
 * Learns through SQLite's authorizer callback which functions a statement calls, and remembers
 * whether one of them is off the list below. The constructor installs the callback, preparing a
 * statement triggers it, and the destructor removes it, so the watch must live through the whole
 * prepare.
 */
#include "engine/sqlite/FunctionWatch.h"

#include <QByteArray>
#include <algorithm>
#include <iterator>

namespace {

// Built-in functions whose answer follows from their arguments alone. LIKE and GLOB are called
// as functions too.
constexpr const char* kFromArguments[] = {
    "like",    "glob",   "lower",     "upper",    "trim",   "ltrim",   "rtrim", "abs",
    "length",  "substr", "substring", "coalesce", "ifnull", "nullif",  "iif",   "instr",
    "replace", "typeof", "round",     "hex",      "quote",  "unicode", "char",  "printf",
    "format",  "min",    "max",       "count",    "sum",    "total",   "avg"};

// Lowercased first, since SQL takes function names in either case: LOWER matches "lower", while
// random is not listed.
bool FromArguments(const char* function) {
    const QByteArray name = QByteArray(function).toLower();
    return std::any_of(std::begin(kFromArguments), std::end(kFromArguments),
                       [&name](const char* known) { return name == known; });
}

}  // namespace

FunctionWatch::FunctionWatch(sqlite3* db) : db_(db) {
    sqlite3_set_authorizer(db_, &FunctionWatch::Authorize, this);
}

FunctionWatch::~FunctionWatch() {
    sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int FunctionWatch::Authorize(void* watch, int action, const char*, const char* function,
                             const char*, const char*) {
    // An unnamed function counts as unlisted. Nothing sets the flag back, so one such call marks
    // the whole watch.
    if (action == SQLITE_FUNCTION && !(function && FromArguments(function))) {
        static_cast<FunctionWatch*>(watch)->fileAlone_ = false;
    }
    // Any other answer would alter or refuse the statement being prepared.
    return SQLITE_OK;
}
