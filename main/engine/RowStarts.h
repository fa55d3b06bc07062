#pragma once
// Where each row of a row store starts: a start is its block in the high 32 bits and its offset
// in that block below. Kept in four bytes a row (11 bits of block, 21 of offset) while every
// start fits, as it does for blocks of up to 2 MB and fewer than 2,048 of them (4 GB of rows);
// in eight from the first start that does not (after a row longer than a whole block, say).

#include <cstddef>
#include <cstdint>
#include <vector>

class RowStarts {
  public:
    std::size_t size() const { return wide_ ? wideStarts_.size() : starts_.size(); }
    std::size_t heldBytes() const {
        return starts_.capacity() * sizeof(std::uint32_t) +
               wideStarts_.capacity() * sizeof(std::uint64_t);
    }
    std::uint64_t operator[](std::size_t row) const {
        if (wide_) {
            return wideStarts_[row];
        }
        const std::uint32_t start = starts_[row];
        return (std::uint64_t{start >> kOffsetBits} << 32) | (start & kOffsetMask);
    }
    void push_back(std::uint64_t start);
    void set(std::size_t row, std::uint64_t start);
    void shrink();

  private:
    static constexpr int kOffsetBits = 21;
    static constexpr std::uint32_t kOffsetMask = (std::uint32_t{1} << kOffsetBits) - 1;
    static bool Fits(std::uint64_t start);
    static std::uint32_t Narrow(std::uint64_t start);  // a start that fits, in four bytes
    void widen();

    std::vector<std::uint32_t> starts_;
    std::vector<std::uint64_t> wideStarts_;
    bool wide_ = false;
};
