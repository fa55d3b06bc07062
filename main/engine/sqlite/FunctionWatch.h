#pragma once
// Notes the functions a statement calls while it is prepared, to tell a fetch whose rows follow
// from the file alone, which a later open may share, from one that asks for the time, a random
// number or anything else the file does not hold:
//
//   FunctionWatch watch(db);
//   sqlite3_prepare_v2(db, "select *, random() from customer", ...);
//   watch.fileAlone();  // false

#include "engine/sqlite/SqliteHandles.h"

class FunctionWatch {
  public:
    explicit FunctionWatch(sqlite3* db);
    ~FunctionWatch();  // the connection prepares as before
    FunctionWatch(const FunctionWatch&) = delete;
    FunctionWatch& operator=(const FunctionWatch&) = delete;

    bool fileAlone() const { return fileAlone_; }

  private:
    static int Authorize(void* watch, int action, const char*, const char* function, const char*,
                         const char*);

    sqlite3* db_;
    bool fileAlone_ = true;
};
