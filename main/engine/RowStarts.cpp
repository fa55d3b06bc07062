/*
 * Packs row starts into four bytes each until one does not fit, then moves them all to eight bytes
 * and stays there.
 */
#include "engine/RowStarts.h"

bool RowStarts::Fits(std::uint64_t start) {
    const std::uint64_t block = start >> 32;
    const std::uint64_t offset = start & 0xffffffffu;
    // Block at most 2047, offset at most 2097151.
    return block < (std::uint64_t{1} << (32 - kOffsetBits)) && offset <= kOffsetMask;
}

std::uint32_t RowStarts::Narrow(std::uint64_t start) {
    // Block 3, offset 5 becomes 3 * 2097152 + 5 = 6291461.
    return static_cast<std::uint32_t>(((start >> 32) << kOffsetBits) | (start & kOffsetMask));
}

void RowStarts::widen() {
    wideStarts_.reserve(starts_.size() + 1);
    for (std::size_t row = 0; row < starts_.size(); ++row) {
        wideStarts_.push_back((*this)[row]);
    }
    // Set only after the loop: until then operator[] must still read the narrow starts.
    wide_ = true;
    starts_ = {};
}

void RowStarts::push_back(std::uint64_t start) {
    if (!wide_ && !Fits(start)) {
        widen();
    }
    if (wide_) {
        wideStarts_.push_back(start);
    } else {
        starts_.push_back(Narrow(start));
    }
}

void RowStarts::set(std::size_t row, std::uint64_t start) {
    if (!wide_ && !Fits(start)) {
        widen();
    }
    if (wide_) {
        wideStarts_[row] = start;
    } else {
        starts_[row] = Narrow(start);
    }
}

void RowStarts::shrink() {
    starts_.shrink_to_fit();
    wideStarts_.shrink_to_fit();
}
