#include "ui/windows1250.h"

#include "core/windows1250.h"

namespace spritel::ui {

QString decodeWindows1250(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) // every code point of the code page is one UTF-16 unit
        text.append(QChar(static_cast<char16_t>(windows1250CodePoint(static_cast<unsigned char>(c)))));
    return text;
}

} // namespace spritel::ui
