#include "extract/picture_names.h"

#include "core/ascii_text.h"
#include "core/windows1250.h"

#include <algorithm>
#include <set>

namespace spritel {

namespace {

constexpr std::size_t kNameLength = 8; // a stored name's characters before ".pcx"
constexpr unsigned char kPadding = 0xCD;

bool hasPictureExtension(std::string_view name) { return endsWithNoCase(name, ".bmp") || endsWithNoCase(name, ".png"); }

// The stored name up to its first zero byte (Windows-1250).
std::string storedName(const FrameNameField& field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// The stored name without ".pcx": the first 8 characters of the (padded) base text.
std::string nameBase(const std::string& stored) { return stored.ends_with(".pcx") ? stored.substr(0, stored.size() - 4) : stored; }

std::size_t paddingOf(const std::string& base)
{
    std::size_t count = 0;
    while (count < 3 && count < base.size() && static_cast<unsigned char>(base[count]) == kPadding)
        ++count;
    return count;
}

// The file name (Windows-1250) whose own text gives the base without a mask: a name padded with
// k bytes came from a file name of 12 - k characters; a whole base of 8 from one of 12 (so the
// extension is cut off); a shorter base that already ends in a picture extension was the whole
// file name. Other short bases need a mask; they get the extension so the file can be read.
std::string fileNameFor(const std::string& base, const std::string& extension)
{
    const std::size_t padding = paddingOf(base);
    if (base.size() == kNameLength)
        return base.substr(padding) + extension;
    if (padding == 0 && hasPictureExtension(base))
        return base;
    return base + extension;
}

// A character a file name cannot hold here, or that would cut the frame name ("\\", "/", ":")
// or the DefList's line, becomes "_".
std::string fileSafe(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        bool unsafe = b == 0 || c == '/' || c == '\\' || c == ':' || c == '\r' || c == '\n';
#ifdef _WIN32
        unsafe = unsafe || b < 0x20 || std::string_view("<>\"|?*").find(c) != std::string_view::npos;
#endif
        out += unsafe ? '_' : c;
    }
    if (out == "." || out == "..")
        out.clear();
    return out;
}

// A path in lower case, Windows-1250's capital letters included ("Ż" and "ż" name one file where
// letter case is ignored): compared as Windows-1250 bytes.
std::string lowerCase(const std::string& name)
{
    std::string bytes = windows1250FromUtf8(name).bytes;
    for (char& c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        unsigned char lower = b;
        if (b < 0x80)
            lower = static_cast<unsigned char>(asciiLower(c));
        else if ((b >= 0x8A && b <= 0x8F && b != 0x8B) || b == 0xA3 || b == 0xAA || b == 0xAF)
            lower = static_cast<unsigned char>(b + 0x10); // Š Ś Ť Ž Ź, Ł Ş Ż
        else if (b == 0xA5 || b == 0xBC)
            lower = b == 0xA5 ? 0xB9 : 0xBE;              // Ą, Ľ
        else if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
            lower = static_cast<unsigned char>(b + 0x20); // Ŕ ... Ţ
        c = static_cast<char>(lower);
    }
    return bytes;
}

struct Choice {
    std::vector<std::string> names; // file names, UTF-8, without folders
    std::vector<bool> comesBack;
    std::size_t count = 0;          // how many come back
};

Choice chooseNames(const std::vector<FrameNameField>& fields, const std::string& extension, const std::string& mask)
{
    Choice choice;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string base = nameBase(storedName(fields[i]));
        std::string name = fileSafe(utf8FromWindows1250(mask.empty() ? fileNameFor(base, extension) : base + extension));
        if (name.empty() || name == extension)
            name = "frame" + std::to_string(i + 1) + extension;
        const bool back = frameName(name, mask) == fields[i];
        choice.names.push_back(std::move(name));
        choice.comesBack.push_back(back);
        choice.count += back ? 1 : 0;
    }
    return choice;
}

// The mask a name made with one suggests: a base shorter than 8 characters that is not a whole
// file name was the mask and two characters of a file name.
std::string suggestedMask(const std::vector<FrameNameField>& fields)
{
    for (const auto& field : fields) {
        const std::string base = nameBase(storedName(field));
        if (base.size() > 2 && base.size() < kNameLength && paddingOf(base) == 0 && !hasPictureExtension(base))
            return utf8FromWindows1250(base.substr(0, base.size() - 2));
    }
    return {};
}

} // namespace

PictureNames::PictureNames(const std::vector<FrameNameField>& names, const std::string& extension)
{
    Choice choice = chooseNames(names, extension, "");
    const std::string mask = suggestedMask(names);
    if (!mask.empty()) {
        Choice masked = chooseNames(names, extension, mask);
        if (masked.count > choice.count) {
            choice = std::move(masked);
            mask_ = mask;
        }
    }
    // A name taken already (letter case aside) goes into the first numbered subfolder free of it.
    std::set<std::string> taken;
    for (const auto& name : choice.names) {
        std::string path = name;
        for (int folder = 2; taken.contains(lowerCase(path)); ++folder)
            path = std::to_string(folder) + "/" + name;
        taken.insert(lowerCase(path));
        files_.push_back(std::move(path));
    }
    comesBack_ = std::move(choice.comesBack);
}

bool isPngName(const std::string& file) { return endsWithNoCase(file, ".png"); }

} // namespace spritel
