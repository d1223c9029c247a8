/*
 * Makes a whole project from one seed: settings first, then the picture files and the list that
 * names them, then check marks and group numbers. One generator runs through all of it, FileNames
 * included, so a draw added, removed or made conditional shifts everything drawn after it. Along
 * the way each notable choice goes into a label for people and into traits for counting failures,
 * and both are completed at the end, when the totals are known. The pictures written so far are
 * kept in memory, since later entries may list them again or copy their pixels.
 */
#include "tests/support/random_project.h"

#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "core/group_names.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <utility>

namespace spritel::test {

namespace {

using Random = std::mt19937;

// Both ends are included and low must not exceed high.
int uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// True for `percent` of the hundred values 0..99: 30 accepts 0..29. It takes a draw even when the
// answer is no.
bool chance(Random& random, int percent) { return uniform(random, 0, 99) < percent; }

// `items` must hold at least one element. The result refers into `items`, so it has to be copied
// before a temporary vector goes away.
template <typename T>
const T& pick(Random& random, const std::vector<T>& items)
{
    return items[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(items.size()) - 1))];
}

std::string letters(Random& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + uniform(random, 0, 25));
    return text;
}

// A file stem of `length` characters: letters, and two digits at the end when there is room.
std::string stem(Random& random, int length)
{
    if (length < 4)
        return letters(random, length);
    return letters(random, length - 2) + std::to_string(uniform(random, 0, 9)) + std::to_string(uniform(random, 0, 9));
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes of Polish letters can be where char is signed.
std::string asciiLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The kinds of file names a frame list holds, each a trait of its own.
enum class NameKind { Short, Eight, Padded, CutToOne, Blank, Polish, UpperCase, Png, Subfolder, Count };

// Indexed by NameKind, so the order here must follow the enum's; Count has no text.
const char* const kNameTraits[] = {"names short", "names of 8", "names padded", "names cut to one", "names with blanks",
                                   "names Polish", "names .BMP", "png frames", "subfolder"};

// Draws file names, none twice (letter case aside, for file systems that ignore it).
class FileNames {
public:
    // The prefix is drawn once and kept, so the CutToOne names of a project agree in their first
    // eight characters. The initializer draws through random_, which must therefore be declared
    // before longPrefix_.
    explicit FileNames(Random& random) : random_(random), longPrefix_(random_() % 2 == 0 ? "creature_" : "skeleton") {}

    // Draws a kind and a name together until the name is new. A repeat draws the kind afresh too,
    // so a kind with few names, such as the 26 endings of CutToOne, cannot hold the loop up by
    // itself.
    std::pair<std::string, NameKind> next()
    {
        for (;;) {
            // Plain names three times as often as each other kind, as in most projects.
            const int r = uniform(random_, 0, 14);
            // Values 0..8 fall in threes on the first three kinds and 9..14 one each on the other
            // six: 7 gives 7 / 3 = 2, Padded, and 9 gives 9 - 6 = 3, CutToOne. A new kind needs
            // both the range and this split changed.
            const auto kind = static_cast<NameKind>(r < 9 ? r / 3 : r - 6);
            std::string name = draw(kind);
            // The set holds lower-case names, so "AB.BMP" is refused once "ab.bmp" is taken, as
            // the second would overwrite the first where case is ignored.
            if (taken_.insert(asciiLower(name)).second)
                return {name, kind};
        }
    }

private:
    std::string draw(NameKind kind)
    {
        switch (kind) {
        case NameKind::Short: return letters(random_, uniform(random_, 1, 3)) + ".bmp";    // "ab.bmp"
        case NameKind::Eight: return stem(random_, 8) + ".bmp";                            // "mosswk01.bmp"
        case NameKind::Padded: return stem(random_, uniform(random_, 5, 7)) + ".bmp";      // 9..11 characters
        case NameKind::CutToOne: return longPrefix_ + letters(random_, 1) + ".bmp";        // "creature_a.bmp"
        case NameKind::Blank: return pick(random_, kBlanks) + digitOrNone() + ".bmp";   // "my frame.bmp"
        case NameKind::Polish: return pick(random_, kPolish) + digitOrNone() + ".bmp";  // "walkingż.bmp"
        case NameKind::UpperCase: return asciiUpper(stem(random_, uniform(random_, 2, 8))) + ".BMP";
        case NameKind::Png: return stem(random_, uniform(random_, 2, 8)) + ".png";
        // The folder is part of the name in the list; writeFrame creates it when the file is
        // written.
        case NameKind::Subfolder: return "art/" + stem(random_, uniform(random_, 1, 8)) + ".bmp";
        case NameKind::Count: break;
        }
        // Reached for Count alone, which next() does not draw.
        return "x.bmp";
    }

    // Widens the short lists below: a base name stands alone or with one of ten digits, so four
    // blanks give 44 names.
    std::string digitOrNone() { return chance(random_, 50) ? std::to_string(uniform(random_, 0, 9)) : ""; }

    static std::string asciiUpper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    inline static const std::vector<std::string> kBlanks{"my frame", "a b", "run ", " lead"};
    inline static const std::vector<std::string> kPolish{"walkingż", "źdźbło01", "żółw", "łoś", "Żuraw", "gęś"};

    // Refers to the project's generator, so names and the other draws come from one sequence.
    Random& random_;
    std::string longPrefix_;
    std::set<std::string> taken_;
};

// What a frame's pixels are.
enum class FrameKind { Drawn, Empty, Column0, LastRow };

// Of eight values one gives index 0, two give 1..7 and five give 8..255.
std::uint8_t randomIndex(Random& random)
{
    const int r = uniform(random, 0, 7);
    return static_cast<std::uint8_t>(r == 0 ? 0 : r < 3 ? uniform(random, 1, 7) : uniform(random, 8, 255));
}

// A frame of `kind`: drawn ones have a transparent surround of random width on each side (none
// now and then) around runs of index 0, of the special indices 1..7 and of literals.
Bitmap drawFrame(Random& random, std::int32_t width, std::int32_t height, FrameKind kind, const Palette& palette)
{
    // The cases below set just the opaque pixels and rely on a new bitmap being all index 0, which
    // is all that Empty needs.
    Bitmap frame(width, height);
    frame.palette = palette;
    switch (kind) {
    case FrameKind::Empty:
        break;
    case FrameKind::Column0:
        // The middle row is set without a chance draw, so the column is never left empty, even at
        // height 1, where height / 2 is 0.
        for (std::int32_t y = 0; y < height; ++y)
            if (y == height / 2 || chance(random, 40))
                frame.at(0, y) = static_cast<std::uint8_t>(uniform(random, 1, 255));
        break;
    case FrameKind::LastRow:
        // As with column 0, the middle pixel is certain, so the frame has at least one opaque
        // pixel.
        for (std::int32_t x = 0; x < width; ++x)
            if (x == width / 2 || chance(random, 40))
                frame.at(x, height - 1) = static_cast<std::uint8_t>(uniform(random, 1, 255));
        break;
    case FrameKind::Drawn: {
        // A margin takes at most a third of the side, so two of them leave room: a side of 10
        // loses at most 3 + 3 and keeps 4, and sides of 1 and 2 lose nothing.
        const auto margin = [&](std::int32_t side) { return chance(random, 30) ? 0 : uniform(random, 0, side / 3); };
        const std::int32_t left = margin(width), right = width - margin(width);
        const std::int32_t top = margin(height), bottom = height - margin(height);
        for (std::int32_t y = top; y < bottom; ++y)
            for (std::int32_t x = left; x < right;) {
                // Pieces are 1 to 9 pixels long and cut at the box's right edge. The inner loop
                // moves x on, which is why the outer one has no step.
                const std::int32_t end = std::min(right, x + uniform(random, 1, 9));
                const std::uint8_t index = randomIndex(random);
                const bool run = chance(random, 50);
                // A run repeats one index; otherwise each pixel is drawn anew. `index` is drawn in
                // both cases, though just the run uses it.
                for (; x < end; ++x)
                    frame.at(x, y) = run ? index : randomIndex(random);
            }
        break;
    }
    }
    return frame;
}

void writeFrame(const std::filesystem::path& folder, const std::string& name, const Bitmap& frame)
{
    const std::filesystem::path path = folder / pathFromText(name);
    // Needed for the names under "art/", whose folder does not exist before the first of them is
    // written.
    std::filesystem::create_directories(path.parent_path());
    // The comparison is case-sensitive and matches the lower-case ending that FileNames gives its
    // PNG names; ".bmp" and ".BMP" both go to writeBitmap.
    if (path.extension() == ".png")
        writeFileAtomically(path, encodePng(frame));
    else
        writeBitmap(path, frame);
}

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A side of 1..60, small ones often.
std::int32_t randomSide(Random& random)
{
    switch (uniform(random, 0, 9)) {
    case 0: return uniform(random, 1, 3);
    case 1: return uniform(random, 30, 60);
    default: return uniform(random, 4, 24);
    }
}

// A canvas side against the frame's: cut (smaller) or extended (larger).
std::int32_t canvasSide(Random& random, std::int32_t side, bool cut)
{
    // A cut side ends at side - 1 or less, but a side of 1 stays 1, as a canvas cannot be smaller.
    // Side 10 gives 1..9 when cut and 11..40 when extended.
    return cut ? uniform(random, 1, std::max(1, side - 1)) : side + uniform(random, 1, 30);
}

// A manual offset: small either way, or past the frame's side so that margins go negative.
std::int32_t offset(Random& random, std::int32_t side)
{
    // For a side of 10 the wide range is -30..30, so the shift can carry a frame wholly past its
    // own width or height.
    return chance(random, 50) ? uniform(random, -5, 5) : uniform(random, -side - 20, side + 20);
}

// The separator is left out while the text is still empty, so the first part gets none before it.
std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

} // namespace

// Fills `made` through the references `project`, `s` and `traits`. The folder must be writable, as
// pictures are stored while the list is being drawn. Frame sizes are settled before the canvas and
// the offsets, which are measured against them, and the list is set before check marks, which
// refer to its positions.
RandomProject makeRandomProject(std::uint32_t seed, const std::filesystem::path& folder)
{
    Random random(seed);
    RandomProject made;
    Project& project = made.project;
    project.folder = folder;
    std::filesystem::create_directories(folder);
    BuildSettings& s = project.settings;
    std::vector<std::string> label;
    auto& traits = made.traits;
    // An empty trait puts the text in the label alone, for values that are not worth counting by.
    const auto note = [&](const std::string& text, const std::string& trait) {
        label.push_back(text);
        if (!trait.empty())
            traits.push_back(trait);
    };

    s.frameType = uniform(random, 0, kFrameTypeCount - 1);
    s.defType = uniform(random, 0, kDefTypeCount - 1);
    s.creatureType = chance(random, 30) ? kOwnNumbersCreatureType : uniform(random, kCreatureTypeMin, kCreatureTypeMax);
    // These two frame types take 32 x 32 pictures, so they skip the variations of size below and
    // have canvas rules of their own.
    const bool raw = s.frameType == 1 || s.frameType == 3;
    note("frame type " + std::to_string(s.frameType), "frame type " + std::to_string(s.frameType));
    note("DEF type " + std::to_string(s.defType), "");
    note("creature " + std::to_string(s.creatureType), s.creatureType == kOwnNumbersCreatureType ? "own numbers" : "");

    // Frame sizes: all alike, the first smaller or larger than the rest, or each its own.
    Size base{randomSide(random), randomSide(random)};
    // `first` is the size of the first file written and `base` that of the later ones, unless
    // sizes are drawn per file.
    Size first = base;
    // 0, 1 and 5 leave all sizes alike, so half the projects that are not raw have even frames.
    const int sizes = raw ? 0 : uniform(random, 0, 5);
    if (raw) {
        base = first = {32, 32};
    } else if (sizes == 2) {
        // Raised to 2 so that 1..width - 1 is a valid range and the first frame is always
        // narrower; its height may still equal the others'.
        base = {std::max(base.width, 2), std::max(base.height, 2)};
        first = {uniform(random, 1, base.width - 1), uniform(random, 1, base.height)};
        note("first " + std::to_string(first.width) + "x" + std::to_string(first.height) + " smaller", "first smaller");
    } else if (sizes == 3) {
        // Both sides stop at 60, the largest side of the frames: a base width of 55 with 12 added
        // gives 60.
        first = {std::min(60, base.width + uniform(random, 1, 20)), std::min(60, base.height + uniform(random, 0, 20))};
        note("first " + std::to_string(first.width) + "x" + std::to_string(first.height) + " larger", "first larger");
    } else if (sizes == 4) {
        note("sizes of their own", "own sizes");
    }
    if (!raw)
        label.push_back("frames " + std::to_string(base.width) + "x" + std::to_string(base.height));

    if (chance(random, 30)) {
        s.shadow = true;
        note("shadow", "shadow");
    }
    if (chance(random, 30)) {
        s.border = true;
        note("border", "border");
    }
    if (chance(random, 20)) {
        s.paletteCheck = true;
        note("palette check", "palette check");
    }
    if (chance(random, 35)) {
        s.fixedSize = true;
        Size canvas;
        std::string how;
        if (raw) {
            // Raw frames are tried at exactly 32 x 32 or on any canvas of 1..64, without saying
            // which way it cuts, so the trait is plain "fixed".
            canvas = chance(random, 30) ? Size{32, 32} : Size{uniform(random, 1, 64), uniform(random, 1, 64)};
            how = "";
        } else {
            const int kind = uniform(random, 0, 4); // cut, extended, cut across, cut down, the first's own size
            // Kinds 2 and 3 cut one direction and extend the other: "cut across" narrows the width
            // and lengthens the height, "cut down" does the reverse.
            const bool cutWidth = kind == 0 || kind == 2, cutHeight = kind == 0 || kind == 3;
            // Measured against the first frame, so when later frames have other sizes the same
            // canvas may cut some and extend others.
            canvas = kind == 4 ? first
                               : Size{canvasSide(random, first.width, cutWidth), canvasSide(random, first.height, cutHeight)};
            // In the order of the values of `kind`.
            const char* const kinds[] = {"cut", "extended", "cut across", "cut down", "same"};
            how = kinds[kind];
        }
        s.width = std::to_string(canvas.width);
        s.height = std::to_string(canvas.height);
        note("fixed " + s.width + "x" + s.height + (how.empty() ? "" : " " + how), how.empty() ? "fixed" : "fixed " + how);
    }
    if (chance(random, 25)) {
        s.offsetXOn = true;
        // Offsets are kept as text, like the fixed sizes, and each direction is switched on by
        // itself; the label shows "Auto" for the one left off.
        s.offsetX = std::to_string(offset(random, base.width));
    }
    if (chance(random, 25)) {
        s.offsetYOn = true;
        s.offsetY = std::to_string(offset(random, base.height));
    }
    if (s.offsetXOn || s.offsetYOn)
        note("offsets " + (s.offsetXOn ? s.offsetX : "Auto") + "," + (s.offsetYOn ? s.offsetY : "Auto"), "offsets");
    if (chance(random, 35)) {
        // The picked reference points into the temporary vector, and the assignment copies it
        // before that vector is destroyed.
        s.nameMask = pick(random, std::vector<std::string>{"run", "dr", "a", "wlk", "ż", "drakon1", "szkielet"});
        // size() counts bytes, so "ż" counts as two in UTF-8 and is still short; "drakon1" and
        // "szkielet" are the long ones.
        note("mask '" + s.nameMask + "'", s.nameMask.size() > 4 ? "long mask" : "short mask");
    }
    if (chance(random, 30)) {
        project.options.shareIdenticalRecords = true;
        note("share", "share");
    }

    // The list: groups of frames, files now and then listed again or twins of an earlier one.
    const Palette palette = greyPalette(3);
    FileNames names(random);
    // Holds one element per file on disk, while `entries` also has repeats and separators.
    std::vector<std::pair<std::string, Bitmap>> files; // written so far, in list order
    std::vector<std::string> entries;
    std::set<std::string> specials;
    std::set<NameKind> nameKinds;
    int again = 0, twins = 0, marks = 0, otherPalettes = 0;
    const int groups = uniform(random, 1, 5);
    std::vector<std::string> groupSizes;
    for (int g = 0; g < groups; ++g) {
        const int frames = uniform(random, 1, 6);
        groupSizes.push_back(std::to_string(frames));
        for (int f = 0; f < frames; ++f) {
            // A repeat adds the name to the list and writes nothing. The first entry is always a
            // new file, since there is nothing yet to repeat.
            if (!files.empty() && chance(random, 12)) {
                entries.push_back(pick(random, files).first);
                ++again;
                continue;
            }
            const auto [name, kind] = names.next();
            nameKinds.insert(kind);
            Bitmap frame;
            if (!files.empty() && chance(random, 8)) {
                // A twin is a copy of pixels, size and palette under a new name. It may be of
                // another file type, as the name was drawn before this.
                frame = pick(random, files).second;
                ++twins;
            } else {
                // The first file takes `first` even when the others have sizes of their own.
                const Size size = files.empty() ? first : sizes == 4 ? Size{randomSide(random), randomSide(random)} : base;
                FrameKind frameKind = FrameKind::Drawn;
                // Out of a hundred, 8 frames are empty, 6 have column 0 alone, 6 the last row
                // alone and 80 are drawn.
                const int r = uniform(random, 0, 99);
                if (r < 8)
                    frameKind = FrameKind::Empty;
                else if (r < 14)
                    frameKind = FrameKind::Column0;
                else if (r < 20)
                    frameKind = FrameKind::LastRow;
                // In the order of FrameKind; Drawn has no text because it is not special.
                const char* const kinds[] = {"", "empty frame", "column-0 frame", "last-row frame"};
                if (frameKind != FrameKind::Drawn)
                    specials.insert(kinds[static_cast<int>(frameKind)]);
                // The first file keeps the common palette, so a differing one always has an
                // earlier picture to differ from. With the palette check on, differing palettes
                // are six times as likely.
                const bool otherPalette = !files.empty() && chance(random, s.paletteCheck ? 30 : 5);
                otherPalettes += otherPalette;
                frame = drawFrame(random, size.width, size.height, frameKind, otherPalette ? greyPalette(7) : palette);
            }
            writeFrame(folder, name, frame);
            // The bitmap is moved away here, so it has to be written to disk before this line.
            files.emplace_back(name, std::move(frame));
            entries.push_back(name);
        }
        // Groups are always parted by a separator, but the last may go without: groups of 2 and 1
        // give two names, a separator and one name, then a separator four times in five.
        if (g + 1 < groups || chance(random, 80))
            entries.push_back(kSeparatorText);
    }
    project.frames.setEntries(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (chance(random, 40)) {
            project.frames.setChecked(i, true);
            // Separators can be checked too, but the count in the label is of frames alone.
            marks += !isSeparatorText(entries[i]);
        }

    // Group numbers: every entry read with creature type 14, else the first one counted on from
    // (now and then high enough to pass 255).
    if (s.creatureType == kOwnNumbersCreatureType) {
        // One number per group in use; the rest of the table keeps its initial values.
        for (int g = 0; g < groups; ++g)
            project.frames.setGroupNumber(static_cast<std::size_t>(g), static_cast<std::uint8_t>(uniform(random, 0, 255)));
    } else {
        project.frames.setGroupNumber(0, static_cast<std::uint8_t>(chance(random, 10) ? uniform(random, 240, 255) : uniform(random, 0, 30)));
        // Other table entries are filled now and then although this creature type counts on from
        // the first, so a build that reads them by mistake would show.
        for (std::size_t g = 1; g < kGroupTableSize; ++g)
            if (chance(random, 20))
                project.frames.setGroupNumber(g, static_cast<std::uint8_t>(uniform(random, 0, 255)));
        // Looks at the last number because they count upwards: a start of 254 with three groups
        // ends at 256. There is at least one group, so back() has an element.
        const auto numbers = groupNumbers(s.creatureType, project.frames.groupNumbers(), static_cast<std::size_t>(groups));
        if (numbers.back() > 255)
            traits.push_back("numbers past 255");
    }

    label.push_back(std::to_string(groups) + (groups == 1 ? " group (" : " groups (") + joined(groupSizes, "+") + ")");
    if (s.border)
        label.push_back(std::to_string(marks) + " marked");
    // Being a set, it names each special kind once, however many frames have it.
    for (const auto& special : specials) {
        label.push_back(special);
        traits.push_back(special);
    }
    if (again > 0)
        note(std::to_string(again) + " listed again", "file listed again");
    if (twins > 0)
        note(std::to_string(twins) + " twins", "twin files");
    if (otherPalettes > 0)
        note(std::to_string(otherPalettes) + " other palettes", "other palettes");
    // The list has at least one frame, so back() is valid here.
    if (!isSeparatorText(entries.back()))
        note("no final separator", "no final separator");
    // Name kinds go into the traits alone, in enum order and once each; the label leaves them out.
    for (const NameKind kind : nameKinds)
        traits.push_back(kNameTraits[static_cast<int>(kind)]);
    made.label = joined(label, ", ");
    return made;
}

} // namespace spritel::test
