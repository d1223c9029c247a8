/*
 * Builds one icon from eight PNG resources, so Qt can pick a fitting size.
 */
#include "ui/app_icon.h"

namespace spritel::ui {

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/spritel/icons/spritel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace spritel::ui
