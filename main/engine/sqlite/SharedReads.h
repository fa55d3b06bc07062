#pragma once
// Whole fetches of this process that a later open of the same fetch takes instead of reading
// the file again, while the file has not changed: a second window on a million customers holds
// no second copy of them. A fetch is kept only as long as some data set still holds its rows,
// and with the file's version read under the same read lock as its rows:
//
//   shared.keep(key, version, rows);  // a read came to its last row
//   SharedReads::Kept kept = shared.find(key);
//   if (kept.rows && <the file's version now> == kept.version) -> the same rows
//
// The list is the program's (FileReads.h); only the program's thread touches it.

#include <QString>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/sqlite/FileVersion.h"

// One fetch: the file by its one name, the statement's text as run, and its parameters.
struct FetchKey {
    QString file;
    QString sql;
    Parameters parameters;
    bool operator==(const FetchKey&) const = default;
};

class SharedReads {
  public:
    struct Kept {
        std::shared_ptr<const RowStore> rows;  // null when none is kept
        FileVersion version{};
    };
    void keep(const FetchKey& key, const FileVersion& version,
              const std::shared_ptr<const RowStore>& rows);
    Kept find(const FetchKey& key);

  private:
    struct Entry {
        FetchKey key;
        FileVersion version;
        std::weak_ptr<const RowStore> rows;
    };
    void forgetUnheld();

    std::vector<Entry> entries_;
};
