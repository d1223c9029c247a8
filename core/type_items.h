#pragma once

#include <cstdint>
#include <optional>

namespace spritel {

// The items of the window's three type lists. A BuildSettings field holds the item's number, so
// that a number no item has (a DefList's, an option's) can still be carried and reported; these
// names are what code compares it with.

// A list with no item chosen (the user typed into it): a build stops without a word.
inline constexpr int kNoItemChosen = -1;

// How frames are encoded: the frame type list.
enum class FrameType { Interface = 0, Road = 1, MapObject = 2, Terrain = 3 };
inline constexpr int kFrameTypeCount = 4;

// The DEF type list, whose item N is written as the type code 0x49 - N.
enum class DefType {
    MapHero = 0,
    Unknown48 = 1,
    Interface = 2,
    Unknown46 = 3,
    Terrain = 4,
    MapObject44 = 5,
    MapObject = 6,
    Creature = 7,
    MapObject41 = 8,
    Spell = 9,
};
inline constexpr int kDefTypeCount = 10;

// The creature type list: how groups are numbered. Items 1, 6, 11 and 13 have no name.
enum class CreatureType {
    None = -1,
    Priest = 0,
    Marksman = 2,
    Titan = 3,
    Ghost = 4,
    Wraith = 5,
    Golem = 7,
    Devil = 8,
    Unicorn = 9,
    ManAtArms = 10,
    GreenDragon = 12,
    Own = 14,
};
inline constexpr int kCreatureTypeMin = -1;
inline constexpr int kCreatureTypeMax = 14;

// The item number a settings field holds.
template <typename Item>
constexpr int itemNumber(Item item)
{
    return static_cast<int>(item);
}

// A record's encoding, as the format field of its header says it.
enum class FrameFormat { Raw = 0, RowSegment = 1, BlockSegment = 3 };

// The encoding of a frame type item (road and terrain frames are both raw).
constexpr FrameFormat frameFormatOf(int frameType)
{
    switch (frameType) {
    case itemNumber(FrameType::Interface): return FrameFormat::RowSegment;
    case itemNumber(FrameType::MapObject): return FrameFormat::BlockSegment;
    default: return FrameFormat::Raw;
    }
}

// The frame type of an encoding: raw frames of a DEF of 32 x 32 tiles are terrain, others roads.
constexpr FrameType frameTypeOf(FrameFormat format, bool tiles)
{
    switch (format) {
    case FrameFormat::RowSegment: return FrameType::Interface;
    case FrameFormat::BlockSegment: return FrameType::MapObject;
    case FrameFormat::Raw: break;
    }
    return tiles ? FrameType::Terrain : FrameType::Road;
}

// The type code a DEF type item is written as, and the item of a type code.
constexpr std::uint32_t defTypeCode(int defType) { return 0x49u - static_cast<std::uint32_t>(defType); }
constexpr std::optional<int> defTypeOfCode(std::uint32_t code)
{
    if (code < defTypeCode(kDefTypeCount - 1) || code > defTypeCode(0))
        return std::nullopt;
    return static_cast<int>(defTypeCode(0) - code);
}

// The DEF type the window picks when a frame type is chosen.
constexpr DefType defTypeOfFrameType(int frameType)
{
    switch (frameType) {
    case itemNumber(FrameType::Road): return DefType::Terrain;
    case itemNumber(FrameType::MapObject): return DefType::MapObject;
    case itemNumber(FrameType::Terrain): return DefType::Terrain;
    default: return DefType::Interface;
    }
}

} // namespace spritel
