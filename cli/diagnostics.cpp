/*
 * Words findings and exceptions for the error stream, and findings for JSON. The line functions
 * put a prefix, coloured or not, before text escaped by terminalText(); failureMessage() builds on
 * exceptionText() and adds the file's name where the exception lacks it.
 */
#include "cli/diagnostics.h"

#include "cli/json_text.h"
#include "core/error.h"
#include "core/output_file.h"
#include "core/printable_text.h"

#include <new>
#include <stdexcept>

namespace spritel::cli {

namespace {

constexpr const char* kRed = "\x1b[1;31m";
constexpr const char* kYellow = "\x1b[1;33m";
constexpr const char* kPlain = "\x1b[0m";

const char* severityWord(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

} // namespace

std::string diagnosticPrefix(Severity severity, bool colour)
{
    const std::string word = std::string(severityWord(severity)) + ":";
    if (!colour)
        return "spritel: " + word + " ";
    // The reset comes right after the colon, so only the word is coloured and the message stays
    // plain.
    return std::string("spritel: ") + (severity == Severity::Error ? kRed : kYellow) + word + kPlain + " ";
}

std::string findingLine(const Finding& finding, const std::string& projectName, bool colour)
{
    std::string place;
    if (finding.line > 0)
        place = projectName + ": line " + std::to_string(finding.line) + ": ";
    else if (!finding.message.starts_with(projectName))
        place = projectName + ": ";
    // Only the place and the message are escaped; the prefix stays outside, or its own colour
    // codes would be escaped too.
    return diagnosticPrefix(finding.severity, colour) + terminalText(place + finding.message) + "\n";
}

std::string errorLine(std::string_view message, bool colour)
{
    return diagnosticPrefix(Severity::Error, colour) + terminalText(message) + "\n";
}

std::string exceptionText(const std::exception& e)
{
    // Containers throw std::length_error instead of std::bad_alloc when asked for more than they
    // could ever hold, so both mean a size that is too large.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return "not enough memory for what it holds (a size in it may be damaged)";
    if (dynamic_cast<const OutputExistsError*>(&e))
        return std::string(e.what()) + " (--force replaces it)";
    return e.what();
}

std::string failureMessage(const std::exception& e, const std::string& name)
{
    if (dynamic_cast<const Error*>(&e))
        return exceptionText(e);
    return name + ": " + exceptionText(e);
}

std::string findingJson(const Finding& finding)
{
    // The message goes in without the project's name or terminal escaping; jsonString() does the
    // quoting.
    return jsonObject({jsonField("severity", jsonString(severityWord(finding.severity))),
                       jsonField("line", finding.line > 0 ? jsonNumber(finding.line) : "null"),
                       jsonField("message", jsonString(finding.message))});
}

} // namespace spritel::cli
