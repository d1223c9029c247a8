#include "compile/build_plan.h"

#include "core/error.h"
#include "core/integer_text.h"
#include "core/limits.h"

namespace spritel {

namespace {

void checkItem(int item, int count, int min, const char* what)
{
    if (item < min || item >= count)
        throw Error(std::string(what) + " " + std::to_string(item) + " does not exist (choose " + std::to_string(min)
                    + " to " + std::to_string(count - 1) + ")");
}

std::int32_t integerSetting(const std::string& text, const char* what)
{
    const auto value = parseInteger(text);
    if (!value)
        throw Error(std::string(what) + " \"" + text + "\" is not a whole number");
    return *value;
}

std::int32_t positiveSetting(const std::string& text, const char* what)
{
    const auto value = integerSetting(text, what);
    if (value < 1)
        throw Error(std::string(what) + " \"" + text + "\" must be 1 or more");
    return value;
}

void checkShape(const FrameList& list)
{
    if (list.frameCount() == 0)
        throw Error("the frame list holds no frame, only separator entries");
    if (list[0].isSeparator())
        throw Error("the frame list starts with a separator entry: its first group would have no frame");
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].isSeparator() && list[i - 1].isSeparator())
            throw Error("entries " + std::to_string(i) + " and " + std::to_string(i + 1)
                        + " are both separator entries: the group between them would have no frame");
}

FrameFormat frameFormatOf(int frameType)
{
    switch (frameType) {
    case 0: return FrameFormat::RowSegment;
    case 2: return FrameFormat::BlockSegment;
    default: return FrameFormat::Raw;
    }
}

} // namespace

BuildPlan planBuild(const FrameList& list, const BuildSettings& settings)
{
    checkItem(settings.frameType, kFrameTypeCount, 0, "frame type");
    checkItem(settings.defType, kDefTypeCount, 0, "DEF type");
    checkItem(settings.creatureType, kCreatureTypeMax + 1, kCreatureTypeMin, "creature type");
    checkShape(list);

    BuildPlan plan;
    plan.format = frameFormatOf(settings.frameType);
    plan.typeCode = 0x49u - static_cast<std::uint32_t>(settings.defType);
    plan.shadow = settings.shadow;
    plan.border = settings.border;
    if (settings.fixedSize)
        plan.canvas = CanvasSize{positiveSetting(settings.width, "canvas width"),
                                 positiveSetting(settings.height, "canvas height")};
    if (plan.canvas && plan.format != FrameFormat::Raw) checkCanvasSize(plan.canvas->width, plan.canvas->height, "width and height settings");
    if (plan.format != FrameFormat::Raw) {
        if (settings.offsetXOn)
            plan.offsets.x = integerSetting(settings.offsetX, "X offset");
        if (settings.offsetYOn)
            plan.offsets.y = integerSetting(settings.offsetY, "Y offset");
    }

    PlannedGroup group;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        if (entry.isSeparator()) {
            plan.groups.push_back(group);
            group = PlannedGroup{0, plan.frames.size(), 0};
            continue;
        }
        PlannedFrame frame;
        frame.number = plan.frames.size() + 1;
        frame.position = i + 1;
        frame.entry = entry.text;
        frame.checked = entry.checked;
        frame.name = frameName(entry.text, settings.nameMask);
        plan.frames.push_back(std::move(frame));
        ++group.frameCount;
    }
    if (group.frameCount > 0) // the final separator entry the build appends
        plan.groups.push_back(group);

    const auto numbers = groupNumbers(settings.creatureType, list.groupNumbers(), plan.groups.size());
    for (std::size_t g = 0; g < plan.groups.size(); ++g)
        plan.groups[g].number = numbers[g];
    return plan;
}

} // namespace spritel
