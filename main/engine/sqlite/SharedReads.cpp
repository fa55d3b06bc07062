/*
 * Remembers fetched rows through weak pointers, so the list itself keeps no rows alive; entries
 * whose rows are gone are cleared on each keep and find.
 */
#include "engine/sqlite/SharedReads.h"

void SharedReads::forgetUnheld() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.rows.expired(); });
}

void SharedReads::keep(const FetchKey& key, const FileVersion& version,
                       const std::shared_ptr<const RowStore>& rows) {
    forgetUnheld();
    // A newer read of the same fetch replaces the older rows and version.
    std::erase_if(entries_, [&key](const Entry& entry) { return entry.key == key; });
    entries_.push_back({key, version, rows});
}

SharedReads::Kept SharedReads::find(const FetchKey& key) {
    forgetUnheld();
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            return {entry.rows.lock(), entry.version};
        }
    }
    return {};
}
