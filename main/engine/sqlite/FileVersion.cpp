#include "engine/sqlite/FileVersion.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/sqlite/SqliteCells.h"

namespace {

constexpr int kWriteFormat = 18;  // 1: rollback journal, 2: write-ahead log
constexpr int kChangeCounter = 24;
constexpr int kRollbackVersionBytes = 16;  // counter, size, first free page, free pages
constexpr int kIndexRegion = 32 * 1024;    // the index's first region holds its header
constexpr int kIndexInitialised = 12;      // the header's byte that says it was built

// SQLite's own handle on the file: another handle's closing would drop the connection's locks.
sqlite3_file* FileOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return nullptr;
    }
    return file;
}

std::optional<std::array<unsigned char, kChangeCounter + kRollbackVersionBytes>> FileHeader(
    sqlite3_file* file) {
    std::array<unsigned char, kChangeCounter + kRollbackVersionBytes> header{};
    if (file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    return header;
}

bool LogMode(const std::array<unsigned char, kChangeCounter + kRollbackVersionBytes>& header) {
    return header[kWriteFormat] == 2 && header[kWriteFormat + 1] == 2;
}

// The index's header, as SQLite reads it: the first copy, then the second, which a writer
// writes in the other order; a header is trusted only when both agree.
std::optional<LogIndexHeader> IndexHeader(sqlite3_file* file) {
    if (file->pMethods->iVersion < 2 || !file->pMethods->xShmMap) {
        return std::nullopt;
    }
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kIndexRegion, 0, &region) != SQLITE_OK || !region) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const volatile unsigned char*>(region);
    LogIndexHeader first{};
    LogIndexHeader second{};
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = bytes[i];
    }
    file->pMethods->xShmBarrier(file);
    for (std::size_t i = 0; i < second.size(); ++i) {
        second[i] = bytes[second.size() + i];
    }
    if (first != second || first[kIndexInitialised] == 0) {
        return std::nullopt;
    }
    return first;
}

}  // namespace

bool InLogMode(sqlite3* db) {
    sqlite3_file* file = FileOf(db);
    const auto header = file ? FileHeader(file) : std::nullopt;
    return header && LogMode(*header);
}

std::optional<LogIndexHeader> LogStateBeforeRead(sqlite3* db) {
    // Only a file in log mode has an index; mapping one beside any other would make it.
    sqlite3_file* file = FileOf(db);
    const auto header = file ? FileHeader(file) : std::nullopt;
    if (!header || !LogMode(*header)) {
        return std::nullopt;
    }
    return IndexHeader(file);
}

std::optional<FileVersion> ReadFileVersion(sqlite3* db,
                                           const std::optional<LogIndexHeader>& before) {
    sqlite3_file* file = FileOf(db);
    const auto header = file ? FileHeader(file) : std::nullopt;
    if (!header) {
        return std::nullopt;
    }
    FileVersion version{};
    if (LogMode(*header)) {
        const std::optional<LogIndexHeader> now = IndexHeader(file);
        if (!before || now != before) {
            return std::nullopt;  // a commit may have come between: what the read sees is unsure
        }
        version[0] = 2;
        std::copy(now->begin(), now->end(), version.begin() + 1);
        return version;
    }
    if ((*header)[kWriteFormat] != 1 || (*header)[kWriteFormat + 1] != 1) {
        return std::nullopt;
    }
    version[0] = 1;
    std::copy(header->begin() + kChangeCounter, header->end(), version.begin() + 1);
    return version;
}

std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

void FailReplaced(const QString& path) {
    throw EDatabaseError(ReplacedFileMessage(path), FailureKind::NotFound);
}

void RequireSameFile(const QString& path, const FileIdentity& opened) {
    if (IdentityOf(path) != opened) {
        FailReplaced(path);
    }
}

std::optional<FileVersion> CurrentFileVersion(const QString& path, int flags,
                                              const std::optional<FileIdentity>& opened) {
    try {
        const SqliteDb db = OpenFile(path, flags);
        if (opened) {
            RequireSameFile(path, *opened);  // checked once the connection holds the file
        }
        sqlite3_busy_timeout(db.get(), 0);  // a file being written is waited for once, not twice
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db.get(), kReadSchema, -1, &raw, nullptr);
        const SqliteStmt locked(raw);
        if (!locked) {
            return std::nullopt;
        }
        const std::optional<LogIndexHeader> before =
            opened ? LogStateBeforeRead(db.get()) : std::nullopt;
        if (sqlite3_step(locked.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return ReadFileVersion(db.get(), before);
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}
