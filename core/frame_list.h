#pragma once

#include "core/list_positions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// The text of a separator entry: exactly 94 hyphen-minus characters.
inline const std::string kSeparatorText(94, '-');

inline bool isSeparatorText(std::string_view text) { return text == kSeparatorText; }

// Group numbers of the groups in list order (entry k belongs to group k). It starts with 22 zero
// entries and grows when a project holds more groups.
inline constexpr std::size_t kGroupTableSize = 22;

struct FrameListEntry {
    std::string text;     // a bitmap path, or kSeparatorText
    bool checked = false; // the row's check mark
    bool isSeparator() const { return isSeparatorText(text); }
    bool operator==(const FrameListEntry&) const = default;
};

// The project's frame list: bitmap paths cut into groups by separator entries, a check mark per
// row, at most one selected entry, and the group-number table.
//
// Indices are 0-based; "positions" (as shown to the user and used in messages) are 1-based.
class FrameList {
public:
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const FrameListEntry& operator[](std::size_t index) const { return entries_[index]; }
    const std::vector<FrameListEntry>& entries() const { return entries_; }

    std::optional<std::size_t> selection() const { return selection_; }
    // Selects `index` (nothing when it is past the end or nullopt).
    void select(std::optional<std::size_t> index);

    // Changes an entry's text; its mark and the selection stay.
    void setText(std::size_t index, std::string text) { entries_[index].text = std::move(text); }

    bool isChecked(std::size_t index) const { return entries_[index].checked; }
    void setChecked(std::size_t index, bool checked) { entries_[index].checked = checked; }
    // Marks exactly the entries at `ranges` (list positions, from 1) and clears every other mark,
    // as marks given with a build replace those a DefList saved. Marks on separator entries and
    // past the end of the list do nothing.
    void checkOnly(const std::vector<PositionRange>& ranges);

    // Adds paths in the given order. With no selection they are appended; with an entry selected
    // each one lands right after it (so several end up in reverse order), texts below move down
    // while every check mark stays on its row, and the selection stays.
    void addFiles(const std::vector<std::string>& paths);

    // Appends one unchecked entry at the end (DefList load, wizard).
    void append(std::string text, bool checked = false);

    // Removes the selected entry and its mark; the entry now at that index becomes the selection
    // (none when the removed one was last). Returns false when nothing was selected.
    bool removeSelected();

    // Appends an unchecked separator entry at the end, whatever is selected.
    void appendSeparator();

    // "New list": on a non-empty list removes every entry and zeroes the group-number table.
    // Returns false (and changes nothing) on an empty list.
    bool newList();

    // Removes every entry and the selection; the group-number table keeps its values.
    void clearEntries();

    // Replaces all entries (unchecked, nothing selected); the group-number table is kept.
    void setEntries(std::vector<std::string> texts);

    std::size_t separatorCount() const;
    std::size_t frameCount() const { return size() - separatorCount(); }
    bool endsWithSeparator() const { return !empty() && entries_.back().isSeparator(); }

    // 1-based position of the first separator entry after 1-based position p; nullopt when none.
    std::optional<std::size_t> nextSeparatorAfter(std::size_t p) const;

    // The group-number table: at least kGroupTableSize entries.
    const std::vector<std::uint8_t>& groupNumbers() const { return groupNumbers_; }
    // Sets entry k, growing the table when k is past its end.
    void setGroupNumber(std::size_t k, std::uint8_t number);

private:
    std::vector<FrameListEntry> entries_;
    std::optional<std::size_t> selection_;
    std::vector<std::uint8_t> groupNumbers_ = std::vector<std::uint8_t>(kGroupTableSize, 0);
};

} // namespace spritel
