#pragma once
// The data.mdb of a large firm, made once and kept in a cache folder under the build folder:
// 100,000 customers, one quotation header each, ten lines per header (1,000,000 lines), with
// texts of realistic lengths, Chinese included. Rows are stored in order, so the first n
// headers own the first 10 n lines: "where _rowid_ <= n" gives a smaller firm of the same kind.

#include <QString>

namespace bench {

constexpr int kCustomers = 100000;
constexpr int kLinesPerHeader = 10;

// The path of the large file, generated first when the cache lacks it.
QString LargeDatabase();
// Writes a file of that kind with `customers` customers (and as many headers, ten times as
// many lines) at `path`, replacing nothing: the path must not exist yet.
void GenerateDatabase(const QString& path, int customers);
// Writes a file with `customers` customers made as above and no quotations. The same seed makes
// the first n customers of every such file alike.
void GenerateCustomerDatabase(const QString& path, int customers);

// The connection string of a data.mdb at `path`.
QString ConnectionStringFor(const QString& path);

}  // namespace bench
