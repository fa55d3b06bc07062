/*
 * Keeps one generated customer file per size in the cache and returns its folder, not the file. An
 * existing data.mdb is taken as it is; otherwise the rows are written under a temporary name and
 * renamed when complete.
 */
#include "CustomerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

#include "BenchDatabase.h"
#include "Paired.h"

namespace bench {

namespace {

// Bump when the generated content changes, so an old cache is not reused.
constexpr int kCustomerFilesVersion = 1;

}  // namespace

QString CustomerFolder(int customers) {
    const QDir cache(QUOTE_BENCH_CACHE);
    const QString folder = cache.filePath(
        QStringLiteral("customers-%1-v%2").arg(customers).arg(kCustomerFilesVersion));
    const QString path = QDir(folder).filePath("data.mdb");
    if (QFile::exists(path)) {
        return folder;
    }
    QDir(folder).mkpath(".");
    std::fprintf(stderr, "Generating %s (once) ...\n", qPrintable(path));
    const QString partial = path + ".partial";
    // Generation needs a path without a file, so a leftover from an interrupted run goes first.
    QFile::remove(partial);
    const double seconds = SecondsOf([&] { GenerateCustomerDatabase(partial, customers); });
    if (!QFile::rename(partial, path)) {
        throw std::runtime_error("cannot move the generated file into the cache");
    }
    std::fprintf(stderr, "Generated %d customers in %.1f s: %.1f MB\n", customers, seconds,
                 QFileInfo(path).size() / 1e6);
    return folder;
}

}  // namespace bench
