#include "engine/RowStore.h"

#include <algorithm>
#include <cstring>

namespace {

enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// A tag byte keeps the tag in its low three bits. Text and bytes of up to kShortBytes bytes,
// as most cells are, keep their length plus one in the five bits above, so that no length
// follows; 0 there means a varint length follows.
constexpr int kTagBits = 3;
constexpr std::size_t kShortBytes = 30;

Tag TagOf(char byte) {
    return static_cast<Tag>(byte & ((1 << kTagBits) - 1));
}

// A row starts a new block when less than its room is left (an eighth of the block, at most
// kRowRoom, some sixteen ordinary rows), so rows of ordinary size never make a block grow (a longer
// one still fits, at the cost of a copy). The first block is small, so a store of a few rows (a row
// handed back by a write, a search's answer) costs a small piece of the heap; each next one is four
// times larger, up to one huge page (see RowBlockMemory.h).
constexpr std::size_t kFirstBlockBytes = std::size_t{16} << 10;
constexpr std::size_t kRowRoom = std::size_t{4} << 10;

// What a block reserves: the string adds a terminator byte to it.
std::size_t BlockReserve(std::size_t blocksBefore) {
    std::size_t bytes = kFirstBlockBytes;
    for (std::size_t b = 0; b < blocksBefore && bytes < kHugePageBytes; ++b) {
        bytes *= 4;
    }
    return std::min(bytes, kHugePageBytes) - 1;
}

std::size_t RowRoom(std::size_t capacity) {
    return std::min(kRowRoom, capacity / 8);
}

std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

void AppendVarint(RowBlock& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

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

void AppendBytes(RowBlock& out, Tag tag, const char* data, std::size_t size) {
    if (size <= kShortBytes) {
        out.push_back(static_cast<char>(tag | ((size + 1) << kTagBits)));
    } else {
        out.push_back(tag);
        AppendVarint(out, size);
    }
    out.append(data, size);
}

// The length of a text or bytes cell whose tag byte p follows, and where its bytes start.
const char* ReadLength(const char* p, char tagByte, std::uint64_t& size) {
    const auto shortSize = static_cast<unsigned char>(tagByte) >> kTagBits;
    if (shortSize != 0) {
        size = shortSize - 1;
        return p;
    }
    return ReadVarint(p, size);
}

void AppendReal(RowBlock& out, double d) {
    out.push_back(kReal);
    char raw[sizeof d];
    std::memcpy(raw, &d, sizeof d);
    out.append(raw, sizeof d);
}

}  // namespace

std::uint64_t RowStore::reserveRow() {
    if (blocks_.empty() || block().capacity() - block().size() < RowRoom(block().capacity())) {
        blocks_.push_back(std::make_shared<RowBlock>());
        block().reserve(BlockReserve(blocks_.size() - 1));
    }
    return (std::uint64_t{blocks_.size() - 1} << 32) | block().size();
}

// A row keeps its id as the difference from its reference plus one: a fetch in id order with
// no gaps, as of a whole table, packs each id into one byte.
std::uint64_t RowStore::startRow(RowRef row, std::int64_t rowId) {
    const std::uint64_t start = reserveRow();
    const std::uint64_t difference = static_cast<std::uint64_t>(rowId) - (std::uint64_t{row} + 1);
    AppendVarint(block(), ZigZag(static_cast<std::int64_t>(difference)));  // wraps, never overflows
    return start;
}

RowRef RowStore::addPacked(const RowStore& from, RowRef row) {
    const char* begin = from.cellStart(row, 0);
    const char* end = from.cellStart(row, from.columns_);
    const auto ref = static_cast<RowRef>(offsets_.size());
    const std::uint64_t start = startRow(ref, from.rowId(row));
    block().append(begin, static_cast<std::size_t>(end - begin));
    offsets_.push_back(start);
    return ref;
}

void RowStore::appendValue(const Value& v) {
    RowBlock& out = block();
    switch (v.index()) {
        case 0:
            out.push_back(kNull);
            break;
        case 1:
            out.push_back(kInteger);
            AppendVarint(out, ZigZag(std::get<std::int64_t>(v)));
            break;
        case 2:
            AppendReal(out, std::get<double>(v));
            break;
        case 3: {
            const QByteArray utf8 = std::get<QString>(v).toUtf8();
            AppendBytes(out, kText, utf8.constData(), utf8.size());
            break;
        }
        case 4: {
            const QByteArray& bytes = std::get<QByteArray>(v);
            AppendBytes(out, kBlob, bytes.constData(), bytes.size());
            break;
        }
        default: {
            const QByteArray& bytes = std::get<ForeignText>(v).bytes;
            AppendBytes(out, kText, bytes.constData(), bytes.size());
        }
    }
}

RowRef RowStore::add(std::int64_t rowId, const std::vector<Value>& values) {
    const std::uint64_t offset = startRow(static_cast<RowRef>(offsets_.size()), rowId);
    for (const Value& v : values) {
        appendValue(v);
    }
    offsets_.push_back(offset);
    return static_cast<RowRef>(offsets_.size() - 1);
}

void RowStore::beginRow(std::int64_t rowId) {
    building_ = startRow(static_cast<RowRef>(offsets_.size()), rowId);
}

void RowStore::appendNull() {
    block().push_back(kNull);
}

void RowStore::appendInteger(std::int64_t v) {
    block().push_back(kInteger);
    AppendVarint(block(), ZigZag(v));
}

void RowStore::appendReal(double v) {
    AppendReal(block(), v);
}

void RowStore::appendText(const char* bytes, std::size_t size) {
    AppendBytes(block(), kText, bytes, size);
}

void RowStore::appendBlob(const char* bytes, std::size_t size) {
    AppendBytes(block(), kBlob, bytes, size);
}

RowRef RowStore::endRow() {
    offsets_.push_back(building_);
    return static_cast<RowRef>(offsets_.size() - 1);
}

void RowStore::replace(RowRef row, std::int64_t rowId, const std::vector<Value>& values) {
    const std::uint64_t offset = startRow(row, rowId);
    for (const Value& v : values) {
        appendValue(v);
    }
    offsets_.set(row, offset);
}

void RowStore::shrink() {
    if (!blocks_.empty()) {
        block().shrink_to_fit();  // the one block the fetch left part empty
    }
    offsets_.shrink();
}

std::int64_t RowStore::rowId(RowRef row) const {
    std::uint64_t v = 0;
    ReadVarint(rowStart(row), v);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(UnZigZag(v)) + row + 1);
}

const char* RowStore::skipCell(const char* p) const {
    std::uint64_t v = 0;
    const char tagByte = *p++;
    switch (TagOf(tagByte)) {
        case kNull:
            return p;
        case kInteger:
            return ReadVarint(p, v);
        case kReal:
            return p + sizeof(double);
        default:
            p = ReadLength(p, tagByte, v);
            return p + v;
    }
}

Value RowStore::readCell(const char* p) const {
    std::uint64_t v = 0;
    const char tagByte = *p++;
    switch (TagOf(tagByte)) {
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
        case kText: {
            p = ReadLength(p, tagByte, v);
            const QByteArrayView bytes(p, static_cast<qsizetype>(v));
            if (!bytes.isValidUtf8()) {
                return ForeignText{bytes.toByteArray()};
            }
            return QString::fromUtf8(bytes);
        }
        default:
            p = ReadLength(p, tagByte, v);
            return QByteArray(p, static_cast<qsizetype>(v));
    }
}

const char* RowStore::rowStart(RowRef row) const {
    const std::uint64_t start = offsets_[row];
    return blocks_[start >> 32]->data() + (start & 0xffffffffu);
}

const char* RowStore::cellStart(RowRef row, int column) const {
    std::uint64_t ignored = 0;
    const char* p = ReadVarint(rowStart(row), ignored);
    for (int c = 0; c < column; ++c) {
        p = skipCell(p);
    }
    return p;
}

Value RowStore::value(RowRef row, int column) const {
    return readCell(cellStart(row, column));
}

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
