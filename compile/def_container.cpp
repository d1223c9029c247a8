#include "compile/def_container.h"

#include "core/error.h"
#include "core/limits.h"

#include <limits>
#include <string_view>
#include <unordered_map>

namespace spritel {

Bytes assembleDef(std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
                  const std::vector<DefGroupBlock>& groups, const std::vector<Bytes>& records,
                  bool shareIdentical)
{
    // Nothing is written that the DEF reader would refuse.
    if (groups.size() > kMaxDefGroups)
        throw Error("the DEF file would hold " + std::to_string(groups.size()) + " groups; a DEF file may hold at most "
                    + std::to_string(kMaxDefGroups));
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].names.size() > kMaxDefFramesPerGroup)
            throw Error("group " + std::to_string(g + 1) + " would hold " + std::to_string(groups[g].names.size())
                        + " frames; a group may hold at most " + std::to_string(kMaxDefFramesPerGroup));

    // Which record each frame writes: its own, or with sharing the first one with the same bytes.
    std::vector<std::size_t> source(records.size());
    std::vector<std::size_t> written; // the records laid out, in order
    written.reserve(records.size());
    std::unordered_map<std::string_view, std::size_t> firstCopy;
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (shareIdentical) {
            const std::string_view bytes(reinterpret_cast<const char*>(records[r].data()), records[r].size());
            const auto [found, added] = firstCopy.try_emplace(bytes, r);
            if (!added) {
                source[r] = found->second;
                continue;
            }
        }
        source[r] = r;
        written.push_back(r);
    }

    // Frame starts are known before anything is laid out: the file is written front to back.
    std::vector<std::uint32_t> starts(records.size());
    std::uint64_t position = defDataStart(groups.size(), records.size());
    for (std::size_t n = 0; n < written.size(); ++n) {
        if (position > std::numeric_limits<std::uint32_t>::max())
            throw Error("the DEF file would be larger than 4 GiB: frame " + std::to_string(written[n] + 1)
                        + " would start past the last position a DEF file can address");
        starts[written[n]] = static_cast<std::uint32_t>(position);
        position += records[written[n]].size();
    }
    for (std::size_t r = 0; r < records.size(); ++r)
        starts[r] = starts[source[r]];

    Bytes out;
    out.reserve(static_cast<std::size_t>(position));
    appendU32(out, typeCode);
    appendI32(out, width);
    appendI32(out, height);
    appendU32(out, static_cast<std::uint32_t>(groups.size()));
    for (const auto& e : palette) {
        out.push_back(e.red);
        out.push_back(e.green);
        out.push_back(e.blue);
    }

    std::size_t frame = 0;
    for (const auto& group : groups) {
        const auto count = group.names.size();
        appendU32(out, group.number);
        appendU32(out, static_cast<std::uint32_t>(count));
        appendU32(out, 0);
        appendU32(out, 0);
        for (const auto& name : group.names) {
            appendBytes(out, name);
            out.push_back(0);
        }
        for (std::size_t i = 0; i < count; ++i)
            appendU32(out, starts.at(frame + i));
        frame += count;
    }
    if (frame != records.size())
        throw Error("internal: group blocks name " + std::to_string(frame) + " frames but "
                    + std::to_string(records.size()) + " records were encoded");

    for (const std::size_t r : written)
        appendBytes(out, records[r]);
    return out;
}

} // namespace spritel
