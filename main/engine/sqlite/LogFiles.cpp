#include "engine/sqlite/LogFiles.h"

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"

void LogFiles::refuseReplaced(const QString& key, const QString& path) const {
    const auto held = files_->find(key);
    if (held != files_->end() && IdentityOf(path) != held->second.identity) {
        throw EDatabaseError(ReplacedFileMessage(path), FailureKind::NotFound);
    }
}

LogFiles::Hold LogFiles::hold(const QString& key, const QString& path,
                              const FileIdentity& identity) {
    Entry& entry = (*files_)[key];
    if (entry.holders > 0 && !(entry.identity == identity)) {
        throw EDatabaseError(ReplacedFileMessage(path), FailureKind::NotFound);
    }
    entry.identity = identity;
    ++entry.holders;
    std::weak_ptr<std::map<QString, Entry>> files = files_;
    return Hold(nullptr, [files, key](void*) {
        if (const auto list = files.lock()) {
            if (--(*list)[key].holders == 0) {
                list->erase(key);
            }
        }
    });
}
