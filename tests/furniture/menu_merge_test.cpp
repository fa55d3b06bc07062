// Merging a child window's top-level menu items into the frame's by group index.
#include <gtest/gtest.h>

#include "furniture/MenuMerge.h"

namespace {

// "M1" is the frame's item at index 1, "C0" the child's item at index 0.
std::string Describe(const std::vector<MergedItem>& merged) {
    std::string text;
    for (const MergedItem& item : merged) {
        text += (text.empty() ? "" : " ");
        text += (item.source == MergedItem::Main ? "M" : "C") + std::to_string(item.index);
    }
    return text;
}

struct MergeCase {
    const char* what;
    std::vector<int> mainGroups;
    std::vector<int> childGroups;
    const char* expected;
};

void PrintTo(const MergeCase& c, std::ostream* out) {
    *out << c.what;
}

class MenuMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MenuMergeTest, PlacesItemsByGroupIndex) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(Describe(MergeByGroupIndex(c.mainGroups, c.childGroups)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuMergeTest,
    ::testing::Values(
        MergeCase{"no child menu: the frame's bar as it is", {0, 2, 3}, {}, "M0 M1 M2"},
        MergeCase{
            "customer window: its group 1 between files and basics", {0, 2, 3}, {1}, "M0 C0 M1 M2"},
        MergeCase{
            "a child item of an existing group replaces the frame's", {0, 2, 3}, {2}, "M0 C0 M2"},
        MergeCase{"one child item replaces every frame item of its group", {0, 0, 1}, {0}, "C0 M2"},
        MergeCase{
            "child items of one group stay together, in order", {0, 3}, {1, 1}, "M0 C0 C1 M1"},
        MergeCase{"a child group below all of the frame's comes first", {1, 2}, {0}, "C0 M0 M1"},
        MergeCase{"child groups above all of the frame's come last", {0}, {5, 7}, "M0 C0 C1"},
        MergeCase{"interleaved groups", {0, 2, 4}, {1, 3, 5}, "M0 C0 M1 C1 M2 C2"},
        MergeCase{"several groups replaced at once", {0, 2, 3}, {0, 2}, "C0 C1 M2"},
        MergeCase{"the child's highest possible group", {}, {255}, "C0"},
        // An exhausted list counts as 255 and a tie goes to the child, so a frame item of group
        // 255 is skipped even without a child item: the rule taken as it stands.
        MergeCase{"a frame item of group 255 never shows", {0, 255}, {}, "M0"},
        MergeCase{"nothing on either side", {}, {}, ""}),
    [](const ::testing::TestParamInfo<MergeCase>& info) {
        return "Case" + std::to_string(info.index);
    });

}  // namespace
