/*
 * Builds a small DEF through the program's own build step: the bitmaps are written first, then
 * listed in a Project that buildDef turns into the file.
 */
#include "tests/ui/two_group_def.h"

#include "compile/def_build.h"
#include "core/file_io.h"
#include "tests/ui/window_test_support.h"

#include <QDir>

namespace spritel::ui::test {

QString writeTwoGroupDef(const QString& folder)
{
    const struct {
        const char* name; // none: the separator
        int paletteShift;
    } entries[] = {{"a1.bmp", 0}, {"a2.bmp", 4}, {"a3.bmp", 8}, {nullptr, 0}, {"b1.bmp", 0}, {"b2.bmp", 12}};
    Project project;
    for (const auto& entry : entries) {
        // A null name writes no bitmap and only adds the separator text, which splits the list
        // into three and two frames.
        if (entry.name)
            writeBmp(folder, QString::fromLatin1(entry.name), 8, 6, entry.paletteShift);
        project.frames.append(entry.name ? std::string(entry.name) : kSeparatorText);
    }
    project.frames.setGroupNumber(0, 3);
    // Must stay the same name as in the returned path.
    project.settings.defPath = "test.def";
    project.settings.frameType = 0;
    project.folder = pathFromText(folder.toStdString());
    BuildReporter quiet;
    buildDef(project, quiet);
    return QDir(folder).filePath(QStringLiteral("test.def"));
}

} // namespace spritel::ui::test
