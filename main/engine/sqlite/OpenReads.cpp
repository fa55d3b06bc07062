/*
 * Lists running reads under their file's name, so that a write can bring those of its own file to
 * their end first. The list only points at the reads and does not own them.
 */
#include "engine/sqlite/OpenReads.h"

#include "engine/sqlite/BackgroundRead.h"

void OpenReads::add(const QString& path, BackgroundRead* read) {
    reads_.emplace_back(path, read);
}

void OpenReads::remove(const BackgroundRead* read) {
    std::erase_if(reads_, [read](const auto& r) { return r.second == read; });
}

void OpenReads::finish(const QString& path) {
    std::vector<std::pair<QString, BackgroundRead*>> kept;
    for (const auto& [file, read] : reads_) {
        if (file == path) {
            read->finish();  // its data set shows the rows at its next read
        } else {
            kept.emplace_back(file, read);
        }
    }
    // Finished reads drop out here; reads of other files stay listed.
    reads_ = std::move(kept);
}
