/*
 * Counts the connections that hold each file name and refuses a different file under a held name.
 * The count falls when the last copy of a hold goes, and the name is dropped at zero.
 */
#include "engine/sqlite/LogFiles.h"

void LogFiles::refuseReplaced(const QString& key, const QString& path) const {
    if (const auto held = files_->find(key); held != files_->end()) {
        RequireSameFile(path, held->second.identity);
    }
}

LogFiles::Hold LogFiles::hold(const QString& key, const QString& path,
                              const FileIdentity& identity) {
    Entry& entry = (*files_)[key];
    // A fresh entry has no holders, so its blank identity is not compared.
    if (entry.holders > 0 && !(entry.identity == identity)) {
        FailReplaced(path);
    }
    entry.identity = identity;
    ++entry.holders;
    std::weak_ptr<std::map<QString, Entry>> files = files_;
    // The pointer is null, yet shared_ptr still runs this deleter; if the list is gone by then, it
    // does nothing.
    return Hold(nullptr, [files, key](void*) {
        if (const auto list = files.lock()) {
            if (--(*list)[key].holders == 0) {
                list->erase(key);
            }
        }
    });
}
