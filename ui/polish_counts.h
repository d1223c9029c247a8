// A count with its noun in the right Polish form: "1 klatka", "3 klatki", "5 klatek".
#pragma once

#include <QString>

#include <cstddef>

namespace spritel::ui {

inline QString polishCount(std::size_t n, const char* one, const char* few, const char* many)
{
    const std::size_t lastTwo = n % 100;
    const std::size_t last = n % 10;
    const char* word = n == 1                                           ? one
        : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few
                                                                      : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

} // namespace spritel::ui
