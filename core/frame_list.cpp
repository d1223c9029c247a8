/*
 * Edits the list of frame paths and separators along with its selection and group-number table.
 * The selection is either empty or a valid index: removal passes through select() again, clearing
 * resets it, and additions leave it alone.
 */
#include "core/frame_list.h"

#include <algorithm>

namespace spritel {

void FrameList::select(std::optional<std::size_t> index)
{
    selection_ = (index && *index < entries_.size()) ? index : std::nullopt;
}

void FrameList::addFiles(const std::vector<std::string>& paths)
{
    for (const auto& path : paths) {
        entries_.push_back({path, false});
        if (!selection_)
            continue;
        // Move the new text up to just below the selection; marks stay on their rows.
        const std::size_t target = *selection_ + 1;
        // Only texts are swapped, so marks keep their rows. With A, B, C and B selected, adding X
        // and then Y gives A, B, X, C and then A, B, Y, X, C.
        for (std::size_t i = entries_.size() - 1; i > target; --i)
            std::swap(entries_[i].text, entries_[i - 1].text);
    }
}

void FrameList::append(std::string text, bool checked)
{
    entries_.push_back({std::move(text), checked});
}

bool FrameList::removeSelected()
{
    if (!selection_)
        return false;
    const std::size_t removed = *selection_;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
    // The same index now names the following entry; if the last one was removed, it equals the
    // size and select() clears it.
    select(removed);
    return true;
}

void FrameList::appendSeparator()
{
    append(kSeparatorText);
}

bool FrameList::newList()
{
    if (entries_.empty())
        return false;
    clearEntries();
    // The table keeps the length it has grown to.
    std::fill(groupNumbers_.begin(), groupNumbers_.end(), 0);
    return true;
}

void FrameList::clearEntries()
{
    entries_.clear();
    selection_.reset();
}

void FrameList::setEntries(std::vector<std::string> texts)
{
    clearEntries();
    for (auto& text : texts)
        append(std::move(text));
}

std::size_t FrameList::separatorCount() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.isSeparator(); }));
}

std::optional<std::size_t> FrameList::nextSeparatorAfter(std::size_t p) const
{
    // The entry at `p` itself is not looked at: with separators at positions 3 and 6, p = 3 gives
    // 6, and p = 0 searches from the start.
    for (std::size_t position = p + 1; position <= entries_.size(); ++position)
        if (entries_[position - 1].isSeparator())
            return position;
    return std::nullopt;
}

void FrameList::setGroupNumber(std::size_t k, std::uint8_t number)
{
    if (k >= groupNumbers_.size())
        groupNumbers_.resize(k + 1, 0);
    groupNumbers_[k] = number;
}

void FrameList::checkOnly(const std::vector<PositionRange>& ranges)
{
    for (auto& entry : entries_)
        entry.checked = false;
    // Ranges must start at 1 or later, as p - 1 is the index. With five entries, 4 to 9 stops
    // after 5.
    for (const auto& range : ranges)
        for (std::size_t p = range.first; p <= range.last && p <= size(); ++p)
            if (!entries_[p - 1].isSeparator())
                entries_[p - 1].checked = true;
}

} // namespace spritel
