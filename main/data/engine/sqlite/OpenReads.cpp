/*
 * Keeps a list of file paths with the cursors still reading them, one list per application object.
 * finish() erases nothing itself: it drives a cursor to its end, and the cursor calls back into
 * remove() from its own release. That callback is what lets the loop end.
 */
#include "data/engine/sqlite/OpenReads.h"

#include <QCoreApplication>
#include <algorithm>

#include "data/engine/sqlite/SqliteRowCursor.h"

OpenReads* OpenReads::OfApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        return nullptr;
    }
    static const QString kName = QStringLiteral("OpenReads");
    if (auto* reads = application->findChild<OpenReads*>(kName, Qt::FindDirectChildrenOnly)) {
        return reads;
    }
    auto* reads = new OpenReads(application);  // owned by the application
    reads->setObjectName(kName);
    return reads;
}

void OpenReads::add(const QString& path, SqliteRowCursor* cursor) {
    reads_.emplace_back(path, cursor);
}

void OpenReads::remove(const SqliteRowCursor* cursor) {
    std::erase_if(reads_, [cursor](const auto& read) { return read.second == cursor; });
}

void OpenReads::finish(const QString& path) {
    // Each cursor leaves the list as it reads its last row.
    for (;;) {
        // Searched afresh each round, since finishing a cursor erases its entry and invalidates
        // the iterator.
        const auto read = std::find_if(reads_.begin(), reads_.end(),
                                       [&path](const auto& r) { return r.first == path; });
        if (read == reads_.end()) {
            return;
        }
        read->second->finish();
    }
}
