/*
 * Decodes a help file's bytes, trying UTF-8 before Windows-1250, and cuts the text into lines.
 */
#include "ui/help_file_text.h"

#include "ui/windows1250.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace spritel::ui {
namespace {

QString decodeHelpBytes(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error too, which hasError() reports after
    // the decoding.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1250(bytes);
}

} // namespace

QStringList helpFileLines(QByteArrayView bytes)
{
    // CR LF comes first, or it would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QString text = decodeHelpBytes(bytes);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(lineBreak);
    // "a\nb\n" splits into "a", "b" and ""; only that last piece goes.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace spritel::ui
