/*
 * Packs rows into one growing byte arena and decodes cells on demand. A row is its id followed by
 * its cells in column order, each a tag byte and its payload, and offsets_ maps a RowRef to where
 * the row starts. Writing only appends, whether the values come from memory or from an SQLite
 * statement. Reading walks from the row's start, since neither cell positions nor a cell count are
 * stored; each row must therefore hold exactly columns_ cells.
 */
#include "data/engine/RowStore.h"

#include <cstring>

namespace {

// The tag decides what follows it: nothing for null, a zigzag varint for an integer, the raw bytes
// of a double, or a varint byte length and the bytes for text and blobs. Writers, skipCell and
// readCell must agree on this.
enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// Interleaves the signs so that small negative numbers stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Seven bits go into each byte, lowest first, and the high bit says that more follow: 300 becomes
// 0xAC 0x02. Values below 128 take one byte, the largest take ten.
void AppendVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Returns the position just past the number. It has no end to check against, so p must stand where
// AppendVarint began writing.
const char* ReadVarint(const char* p, std::uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return p;
        }
    }
}

void AppendBytes(std::string& out, Tag tag, const char* data, std::size_t size) {
    out.push_back(tag);
    AppendVarint(out, size);
    out.append(data, size);
}

// Copied bytewise because a double can land at any offset in the arena, where a direct access
// could be misaligned; readCell copies it out the same way.
void AppendReal(std::string& out, double d) {
    out.push_back(kReal);
    char raw[sizeof d];
    std::memcpy(raw, &d, sizeof d);
    out.append(raw, sizeof d);
}

}  // namespace

std::uint64_t RowStore::beginRow(std::int64_t rowId) {
    const std::uint64_t offset = arena_.size();
    AppendVarint(arena_, ZigZag(rowId));
    return offset;
}

void RowStore::appendValue(const Value& v) {
    switch (v.index()) {
        case 0:
            arena_.push_back(kNull);
            break;
        case 1:
            arena_.push_back(kInteger);
            AppendVarint(arena_, ZigZag(std::get<std::int64_t>(v)));
            break;
        case 2:
            AppendReal(arena_, std::get<double>(v));
            break;
        case 3: {
            // The stored length counts UTF-8 bytes, not characters: "é" has length 2. An empty
            // text is written with length 0 and so stays distinct from null.
            const QByteArray utf8 = std::get<QString>(v).toUtf8();
            AppendBytes(arena_, kText, utf8.constData(), utf8.size());
            break;
        }
        default: {
            const QByteArray& bytes = std::get<QByteArray>(v);
            AppendBytes(arena_, kBlob, bytes.constData(), bytes.size());
        }
    }
}

RowRef RowStore::add(std::int64_t rowId, const std::vector<Value>& values) {
    const std::uint64_t offset = beginRow(rowId);
    for (const Value& v : values) {
        appendValue(v);
    }
    offsets_.push_back(offset);
    return static_cast<RowRef>(offsets_.size() - 1);
}

// The statement must be standing on a row; its result columns from first on, columns_ of them,
// become the cells. Each value is stored by the type SQLite reports for it in this row, not by a
// declared column type.
RowRef RowStore::addFromStatement(std::int64_t rowId, sqlite3_stmt* stmt, int first) {
    const std::uint64_t offset = beginRow(rowId);
    for (int c = first; c < first + columns_; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                arena_.push_back(kNull);
                break;
            case SQLITE_INTEGER:
                arena_.push_back(kInteger);
                AppendVarint(arena_, ZigZag(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                AppendReal(arena_, sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its byte count, since fetching may convert it to
                // UTF-8 and the count must be that of the converted text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                AppendBytes(arena_, kText, text, sqlite3_column_bytes(stmt, c));
                break;
            }
            default: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                AppendBytes(arena_, kBlob, blob, sqlite3_column_bytes(stmt, c));
            }
        }
    }
    offsets_.push_back(offset);
    return static_cast<RowRef>(offsets_.size() - 1);
}

// The new version goes at the arena's end, as its length may differ, and the old bytes stay there
// unreferenced. The RowRef remains valid, and because its offset moves last, a failure while
// appending leaves the old row readable.
void RowStore::replace(RowRef row, std::int64_t rowId, const std::vector<Value>& values) {
    const std::uint64_t offset = beginRow(rowId);
    for (const Value& v : values) {
        appendValue(v);
    }
    offsets_[row] = offset;
}

void RowStore::shrink() {
    arena_.shrink_to_fit();
    offsets_.shrink_to_fit();
}

std::int64_t RowStore::rowId(RowRef row) const {
    std::uint64_t v = 0;
    ReadVarint(arena_.data() + offsets_[row], v);
    return UnZigZag(v);
}

// Text and blobs share the default branch, as both are a length and that many bytes.
const char* RowStore::skipCell(const char* p) const {
    std::uint64_t v = 0;
    switch (*p++) {
        case kNull:
            return p;
        case kInteger:
            return ReadVarint(p, v);
        case kReal:
            return p + sizeof(double);
        default:
            p = ReadVarint(p, v);
            return p + v;
    }
}

Value RowStore::readCell(const char* p) const {
    std::uint64_t v = 0;
    switch (*p++) {
        case kNull:
            return {};
        case kInteger:
            ReadVarint(p, v);
            return UnZigZag(v);
        case kReal: {
            double d = 0;
            std::memcpy(&d, p, sizeof d);
            return d;
        }
        case kText:
            p = ReadVarint(p, v);
            return QString::fromUtf8(p, static_cast<qsizetype>(v));
        default:
            p = ReadVarint(p, v);
            return QByteArray(p, static_cast<qsizetype>(v));
    }
}

// The cost grows with the column number, as every cell before it is skipped; column 0 starts right
// after the row id.
const char* RowStore::cellStart(RowRef row, int column) const {
    std::uint64_t ignored = 0;
    const char* p = ReadVarint(arena_.data() + offsets_[row], ignored);
    for (int c = 0; c < column; ++c) {
        p = skipCell(p);
    }
    return p;
}

Value RowStore::value(RowRef row, int column) const {
    return readCell(cellStart(row, column));
}

// Walks the row once. Calling value for each of 10 columns would skip 45 cells in total, against
// 10 here.
std::vector<Value> RowStore::values(RowRef row) const {
    std::vector<Value> out;
    out.reserve(columns_);
    const char* p = cellStart(row, 0);
    for (int c = 0; c < columns_; ++c) {
        out.push_back(readCell(p));
        p = skipCell(p);
    }
    return out;
}
