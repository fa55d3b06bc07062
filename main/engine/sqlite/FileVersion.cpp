#include "engine/sqlite/FileVersion.h"

#include <algorithm>

#include "engine/DatabaseError.h"
#include "engine/sqlite/SqliteCells.h"

std::optional<FileVersion> ReadFileVersion(sqlite3* db) {
    // Through SQLite's own handle on the file: another handle's closing would drop its locks.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return std::nullopt;
    }
    constexpr int kWriteFormat = 18;  // 1: rollback journal, 2: write-ahead log
    constexpr int kChangeCounter = 24;
    std::array<unsigned char, kChangeCounter + std::tuple_size_v<FileVersion>> header{};
    if (file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) !=
            SQLITE_OK ||
        header[kWriteFormat] != 1 || header[kWriteFormat + 1] != 1) {
        return std::nullopt;
    }
    FileVersion version{};
    std::copy(header.begin() + kChangeCounter, header.end(), version.begin());
    return version;
}

std::optional<FileVersion> CurrentFileVersion(const QString& path, int flags) {
    try {
        const SqliteDb db = OpenFile(path, flags);
        sqlite3_busy_timeout(db.get(), 0);  // a file being written is waited for once, not twice
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db.get(), kReadSchema, -1, &raw, nullptr);
        const SqliteStmt locked(raw);
        if (!locked || sqlite3_step(locked.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return ReadFileVersion(db.get());
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}
