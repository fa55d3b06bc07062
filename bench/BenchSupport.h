#pragma once
// What the benchmarks share: the plain SQLite read that is the baseline of every fetch, the
// heap in use, and the data sets as the windows make them.

#include <QString>
#include <cstddef>
#include <memory>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "sqlite/SqliteHandles.h"

namespace bench {

// A plain connection to a file, without the data layer.
SqliteDb OpenPlain(const QString& path);

struct TextRead {
    std::size_t rows = 0;
    std::size_t textBytes = 0;  // every column of every row as UTF-8 text
};
// The physical limit of a fetch: prepare, step, and read every column as text. A pattern, when
// given, is bound to the statement's one parameter.
TextRead ReadAsText(sqlite3* db, const QString& sql, const QString& pattern = {});

// Bytes of memory the process holds now and uses: its anonymous resident memory, after the
// heap has given back what it no longer uses. The row store maps its blocks itself, outside
// the heap, so the heap's own count would miss them.
std::size_t MemoryInUse();

// A TADOQuery on its own connection to the file at `path`, its text set, still closed.
struct QueryOnFile {
    QueryOnFile(const QString& path, const QString& sql);
    std::unique_ptr<Databases> databases;  // as the program chose at its start
    std::unique_ptr<TADOConnection> connection;
    std::unique_ptr<TADOQuery> query;
};

// Opens a data set and has it read every row at once, as a whole fetch would: RecordCount
// needs them all.
void OpenAndReadAll(TADOQuery& query);
void OpenSearchAndReadAll(TADOQuery& query, const SearchQuery& search);

}  // namespace bench
