#pragma once

#include <QByteArrayView>
#include <QString>

namespace spritel::ui {

// Decodes text in the Windows-1250 code page (Central European), in which Polish text files
// written on Windows come. Our own table, so the result does not depend on whether the Qt build
// carries ICU. The five bytes the code page leaves undefined map to the C1 control of the same
// value, as Windows itself does.
QString decodeWindows1250(QByteArrayView bytes);

} // namespace spritel::ui
