#pragma once

#include <QByteArrayView>
#include <QString>

namespace spritel::ui {

// Decodes text in the Windows-1250 code page (Central European), in which Polish text files
// written on Windows come, with core's table (core/windows1250.h), so the result does not depend
// on whether the Qt build carries ICU.
QString decodeWindows1250(QByteArrayView bytes);

} // namespace spritel::ui
