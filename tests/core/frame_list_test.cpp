/*
 * Exercises FrameList, the ordered list of frame files and separators together with its selection,
 * check marks and group number table. Two helpers translate between a list and short texts, so
 * that each test can state the whole order in one line. The tests then edit a list and look at
 * what moved and what stayed: marks belong to rows, the selection is a position, and the table
 * outlives edits until a new list is started.
 */
#include "core/frame_list.h"

#include <gtest/gtest.h>

using namespace spritel;

namespace {

// Writes a separator as a bar, so expectations need not spell out its hyphens; the reverse of
// listOf.
std::vector<std::string> texts(const FrameList& list)
{
    std::vector<std::string> out;
    for (const auto& e : list.entries())
        out.push_back(e.isSeparator() ? "|" : e.text);
    return out;
}

// A bar becomes kSeparatorText and goes through append like a file name, so an entry is a
// separator by its text alone.
FrameList listOf(const std::vector<std::string>& items)
{
    FrameList list;
    for (const auto& t : items)
        list.append(t == "|" ? kSeparatorText : t);
    return list;
}

} // namespace

TEST(FrameList, SeparatorIsExactly94Hyphens)
{
    EXPECT_TRUE(isSeparatorText(std::string(94, '-')));
    EXPECT_FALSE(isSeparatorText(std::string(93, '-')));
    EXPECT_FALSE(isSeparatorText(std::string(95, '-')));
}

TEST(FrameList, FilesAddedAfterSelectionLandInReverseOrderAndMarksStayOnRows)
{
    FrameList list = listOf({"X", "Y", "Z"});
    list.setChecked(2, true); // Z's row
    list.select(1);           // Y
    // Each file goes in directly after Y and pushes the earlier ones down: A, then B A, then C B
    // A. The selection stays on Y, and the mark stays on index 2, which was Z's and is now C's.
    list.addFiles({"A", "B", "C"});
    EXPECT_EQ(texts(list), (std::vector<std::string>{"X", "Y", "C", "B", "A", "Z"}));
    EXPECT_EQ(list.selection(), 1u);
    EXPECT_TRUE(list.isChecked(2)); // now next to C
    EXPECT_FALSE(list.isChecked(5)); // Z's new row
}

TEST(FrameList, FilesWithoutSelectionAreAppendedInOrder)
{
    FrameList list = listOf({"X", "Y", "Z"});
    list.addFiles({"A", "B", "C"});
    EXPECT_EQ(texts(list), (std::vector<std::string>{"X", "Y", "Z", "A", "B", "C"}));
}

TEST(FrameList, RemovingSelectsTheEntryNowAtThatPosition)
{
    FrameList list = listOf({"A", "B", "C"});
    // With nothing selected there is nothing to remove, and the call reports that by returning
    // false.
    EXPECT_FALSE(list.removeSelected());
    list.select(1);
    ASSERT_TRUE(list.removeSelected());
    EXPECT_EQ(texts(list), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.selection(), 1u);
    // C was at index 1 of A C, so after its removal index 1 is past the end and the selection is
    // dropped instead of moving back to A.
    ASSERT_TRUE(list.removeSelected()); // the last one: nothing selected after
    EXPECT_EQ(list.selection(), std::nullopt);
}

TEST(FrameList, SeparatorIsAppendedAtTheEndWhateverIsSelected)
{
    FrameList list = listOf({"A", "B"});
    list.select(0);
    list.appendSeparator();
    EXPECT_EQ(texts(list), (std::vector<std::string>{"A", "B", "|"}));
    EXPECT_EQ(list.separatorCount(), 1u);
    EXPECT_TRUE(list.endsWithSeparator());
}

TEST(FrameList, nextSeparatorAfterLooksAfterThePosition)
{
    const FrameList list = listOf({"A", "|", "B", "|"});
    // Positions count from 1, so the separators stand at 2 and 4. The search starts strictly after
    // the given position: from 2 it finds 4, not 2 again.
    EXPECT_EQ(list.nextSeparatorAfter(1), 2u);
    EXPECT_EQ(list.nextSeparatorAfter(2), 4u);
    EXPECT_EQ(list.nextSeparatorAfter(4), std::nullopt);
}

TEST(FrameList, NewListClearsTheTableOnlyWhenThereWasSomethingToClear)
{
    FrameList list;
    // A table entry alone does not count as something to clear: newList returns false on a list
    // without entries and the 9 survives.
    list.setGroupNumber(0, 9);
    EXPECT_FALSE(list.newList());
    EXPECT_EQ(list.groupNumbers()[0], 9);

    list.append("A");
    list.select(0);
    EXPECT_TRUE(list.newList());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.selection(), std::nullopt);
    EXPECT_EQ(list.groupNumbers(), std::vector<std::uint8_t>(kGroupTableSize, 0));
}

TEST(FrameList, GroupTableGrowsPastItsTwentyTwoEntries)
{
    FrameList list;
    EXPECT_EQ(list.groupNumbers().size(), kGroupTableSize);
    // Writing index 24 lengthens the table to 25 entries, and the skipped ones in between are
    // filled with zero.
    list.setGroupNumber(24, 7);
    EXPECT_EQ(list.groupNumbers().size(), 25u);
    EXPECT_EQ(list.groupNumbers()[24], 7);
    EXPECT_EQ(list.groupNumbers()[23], 0);
}

// Marks given with a build replace the saved ones: exactly the frame entries in the ranges end
// up checked, separators and positions past the end take no mark.
TEST(FrameList, CheckOnlyMarksExactlyTheFramesInTheRanges)
{
    // Ranges count from 1 and include both ends, while the checked vector is indexed from 0: {2,
    // 4} covers B, the separator and C, which gives marks at indexes 1 and 3.
    struct Case {
        const char* what;
        std::vector<PositionRange> ranges;
        std::vector<bool> checked; // per entry of A B | C D, all saved as checked first
    };
    const Case cases[] = {
        {"no ranges clear every mark", {}, {false, false, false, false, false}},
        {"single positions", {{1, 1}, {4, 4}}, {true, false, false, true, false}},
        {"a range over a separator skips it", {{2, 4}}, {false, true, false, true, false}},
        {"a separator alone takes no mark", {{3, 3}}, {false, false, false, false, false}},
        {"past the end does nothing", {{5, 9}, {40, 41}}, {false, false, false, false, true}},
        {"overlapping ranges mark once", {{1, 2}, {2, 2}}, {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        FrameList list = listOf({"A", "B", "|", "C", "D"});
        // Starting with every frame marked makes a mark that checkOnly fails to clear show up as a
        // difference.
        for (std::size_t i = 0; i < list.size(); ++i)
            list.setChecked(i, !list[i].isSeparator());
        list.checkOnly(c.ranges);
        std::vector<bool> checked;
        for (std::size_t i = 0; i < list.size(); ++i)
            checked.push_back(list.isChecked(i));
        EXPECT_EQ(checked, c.checked) << c.what;
    }
}
