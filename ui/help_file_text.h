#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace spritel::ui {

// The lines of a help file's bytes: UTF-8 (an initial byte-order mark dropped) when the bytes are
// valid UTF-8, otherwise Windows-1250. Lines end at CR LF, LF or CR; a final line break does not
// start another line, so an empty file has no lines.
QStringList helpFileLines(QByteArrayView bytes);

} // namespace spritel::ui
