// The row store at the sizes a large firm fetches: rows spread over many blocks, a row longer
// than the room a block keeps for one row and one longer than a whole block, and rows replaced
// after the fetch, all read back as they were written.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/RowStore.h"

namespace {

std::vector<Value> RowOf(int i, int textLength) {
    return {Value(std::int64_t{i}), Value(i * 0.5),
            Value(QStringLiteral("報價%1").arg(i).leftJustified(textLength, QChar(u'樣'))),
            Value()};
}

}  // namespace

TEST(RowStoreTest, ManyBlocksAndLongRowsReadBackAsWritten) {
    RowStore store(4);
    constexpr int kRows = 40000;  // about 6 MB: several blocks
    for (int i = 0; i < kRows; ++i) {
        // Every thousandth row is longer than a block keeps room for.
        const int length = i % 1000 == 999 ? 40000 : 40;
        ASSERT_EQ(store.add(1000 + i, RowOf(i, length)), static_cast<RowRef>(i));
    }
    store.shrink();
    for (int i = 0; i < kRows; i += 7) {
        ASSERT_EQ(store.rowId(i), 1000 + i);
        ASSERT_EQ(store.values(i), RowOf(i, i % 1000 == 999 ? 40000 : 40)) << "row " << i;
    }
    store.replace(5, -7, RowOf(-5, 70000));
    store.add(99, RowOf(99, 3));
    store.add(100, RowOf(100, 1500000));  // 4.5 MB: more than a whole block
    store.shrink();
    EXPECT_EQ(store.rowId(5), -7);
    EXPECT_EQ(store.values(5), RowOf(-5, 70000));
    EXPECT_EQ(store.value(kRows, 2), RowOf(99, 3)[2]);
    EXPECT_EQ(store.values(6), RowOf(6, 40));
    EXPECT_EQ(store.values(kRows + 1), RowOf(100, 1500000));
}

// Where the packing changes form: row ids far from their place (the id is kept as a difference
// from the row's place), and texts and bytes on both sides of the length a tag byte holds;
// a row copied into another store as packed keeps its id and values.
TEST(RowStoreTest, EdgesOfThePackingReadBackAsWrittenAndCopied) {
    const std::int64_t kIds[] = {0,
                                 1,
                                 2,
                                 -1,
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(),
                                 123456789012345};
    const int kLengths[] = {0, 1, 29, 30, 31, 32, 200};
    std::vector<std::pair<std::int64_t, std::vector<Value>>> rows;
    for (const std::int64_t id : kIds) {
        for (const int length : kLengths) {
            rows.push_back({id,
                            {Value(QString(length, QChar(u'a'))), Value(QByteArray(length, '\x01')),
                             Value(ForeignText{QByteArray(length + 1, '\xb3')}), Value(id)}});
        }
    }
    RowStore store(4);
    for (const auto& [id, values] : rows) {
        store.add(id, values);
    }
    RowStore copy(4);
    copy.add(5, rows.front().second);  // the copies stand one place further on
    for (RowRef r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(store.rowId(r), rows[r].first) << "row " << r;
        ASSERT_EQ(store.values(r), rows[r].second) << "row " << r;
        ASSERT_EQ(copy.addPacked(store, r), r + 1);
    }
    for (RowRef r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(copy.rowId(r + 1), rows[r].first) << "row " << r;
        ASSERT_EQ(copy.values(r + 1), rows[r].second) << "row " << r;
    }
}

// A copy shares the packed rows of its original; after the copy each store sees only its own
// replacements and additions, and a copy outlives its original.
TEST(RowStoreTest, CopiesGoTheirOwnWays) {
    auto original = std::make_unique<RowStore>(4);
    constexpr int kRows = 20000;  // several blocks
    for (int i = 0; i < kRows; ++i) {
        original->add(i + 1, RowOf(i, 40));
    }
    original->shrink();
    RowStore copy = *original;
    copy.replace(5, 55, RowOf(-5, 40));
    copy.add(kRows + 1, RowOf(-1, 3));
    original->replace(6, 66, RowOf(-6, 5000));
    original->add(kRows + 7, RowOf(-7, 40));
    original->shrink();
    copy.shrink();
    EXPECT_EQ(original->values(5), RowOf(5, 40));
    EXPECT_EQ(original->rowId(6), 66);
    EXPECT_EQ(original->values(kRows), RowOf(-7, 40));
    original.reset();
    EXPECT_EQ(copy.rowId(5), 55);
    EXPECT_EQ(copy.values(5), RowOf(-5, 40));
    EXPECT_EQ(copy.values(6), RowOf(6, 40));
    EXPECT_EQ(copy.values(kRows), RowOf(-1, 3));
    EXPECT_EQ(copy.values(kRows - 1), RowOf(kRows - 1, 40));
    EXPECT_EQ(copy.size(), static_cast<std::size_t>(kRows + 1));
}

// Row starts take four bytes a row while they fit and eight from the first that does not; every
// start reads back as it was set, on both sides of the change.
TEST(RowStoreTest, RowStartsReadBackOnBothSidesOfTheirWidening) {
    const auto start = [](std::uint64_t block, std::uint64_t offset) {
        return (block << 32) | offset;
    };
    const std::uint64_t kFitting[] = {start(0, 0), start(0, (1 << 21) - 1), start(2047, 0),
                                      start(2047, (1 << 21) - 1), start(5, 12345)};
    const std::uint64_t kTooWide[] = {start(0, 1 << 21), start(2048, 0),
                                      start(0xffffffff, 0xffffffff)};
    for (const std::uint64_t tooWide : kTooWide) {
        RowStarts starts;
        for (const std::uint64_t s : kFitting) {
            starts.push_back(s);
        }
        const std::size_t narrowBytes = starts.heldBytes();
        starts.set(1, start(7, 7));
        starts.push_back(tooWide);
        starts.set(2, tooWide);
        ASSERT_EQ(starts.size(), std::size(kFitting) + 1);
        EXPECT_EQ(starts[0], kFitting[0]);
        EXPECT_EQ(starts[1], start(7, 7));
        EXPECT_EQ(starts[2], tooWide);
        EXPECT_EQ(starts[3], kFitting[3]);
        EXPECT_EQ(starts[std::size(kFitting)], tooWide);
        starts.shrink();
        EXPECT_EQ(starts.heldBytes(), starts.size() * 8);
        EXPECT_LE(narrowBytes, std::size(kFitting) * 4 * 2);
    }
}
