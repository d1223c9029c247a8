/*
 * Words what a user sees when a command line is wrong, and how help lists the options. CLI11
 * reports faults as typed exceptions with English text: usageMessage() goes by the type, picks the
 * names out of the text with the small helpers and rewords it. When no branch has reworded it, the
 * last return shows the text as it came. The matched phrases are CLI11's own, so a release that
 * words them otherwise loses the rewording without failing to build.
 */
#include "cli/usage.h"

#include "core/ascii_text.h"
#include "core/closest_name.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <utility>

namespace spritel::cli {

namespace {

class PlainFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* opt, bool positional) const override
    {
        if (positional)
            return opt->get_name(true, false);
        std::string names;
        // The first name goes in bare and later ones after a comma, which gives "-o, --output".
        for (const auto& s : opt->get_snames())
            names.append(names.empty() ? "" : ", ").append("-" + s);
        for (const auto& l : opt->get_lnames())
            names.append(names.empty() ? "" : ", ").append("--" + l);
        return names;
    }

    // Shows only the value's type, as in "--fps N"; CLI11's own version would add marks such as
    // REQUIRED. A type size of 0 means a flag, which has no value to show.
    std::string make_option_opts(const CLI::Option* opt) const override
    {
        if (opt->get_type_size() == 0 || opt->get_type_name().empty())
            return {};
        return " " + opt->get_type_name();
    }
};

std::vector<std::string> optionNames(const CLI::App& command)
{
    std::vector<std::string> names;
    for (const CLI::Option* opt : command.get_options()) {
        // Kept with their dashes, since they are compared with a name typed with dashes. Short
        // names are left out because only "--" names get a suggestion.
        for (const auto& l : opt->get_lnames())
            names.push_back("--" + l);
    }
    return names;
}

// A name as CLI11 prints it: at least one character, no blanks.
bool isWord(std::string_view text)
{
    return !text.empty() && text.find_first_of(" \t") == std::string_view::npos;
}

// "WORD tail" -> WORD; empty when the text is not so.
std::string wordBefore(std::string_view text, std::string_view tail)
{
    // ends_with() is tested first, so the size subtraction cannot wrap. "file is required" with
    // the tail " is required" gives "file"; two words before the tail give an empty string.
    if (!text.ends_with(tail) || !isWord(text.substr(0, text.size() - tail.size())))
        return {};
    return std::string(text.substr(0, text.size() - tail.size()));
}

// "WORD separator rest" -> {WORD, rest} at the first separator; {"", ""} when the text is not so.
std::pair<std::string, std::string> wordsAround(std::string_view text, std::string_view separator)
{
    // Only the part before the separator must be one word. The rest may hold blanks or the
    // separator again, so a caller that needs a single word there tests it.
    const auto at = text.find(separator);
    if (at == std::string_view::npos || !isWord(text.substr(0, at)))
        return {};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + separator.size()))};
}

// "NAME: rest" -> NAME, when the text starts with an option's or a position's name.
std::string leadingName(const std::string& text)
{
    // The blank is part of the mark, so a colon inside a name does not end it.
    const auto colon = text.find(": ");
    return colon == std::string::npos ? std::string() : text.substr(0, colon);
}

} // namespace

std::shared_ptr<CLI::Formatter> plainFormatter() { return std::make_shared<PlainFormatter>(); }

std::string usagePrefix(const CLI::App& command)
{
    return command.get_parent() ? "spritel " + command.get_name() + ": " : "spritel: ";
}

namespace {

// The other commands that take option `name`: "build" for check's --depfile.
std::vector<std::string> commandsTaking(const CLI::App& command, const std::string& name)
{
    std::vector<std::string> commands;
    const CLI::App* root = command.get_parent();
    if (root == nullptr)
        return commands;
    // The filter that accepts everything matters: without one, CLI11 returns only the subcommands
    // that were parsed.
    for (const CLI::App* other : root->get_subcommands([](const CLI::App*) { return true; }))
        if (other != &command && other->get_option_no_throw(name) != nullptr)
            commands.push_back(other->get_name());
    return commands;
}

} // namespace

std::string unexpectedArgumentMessage(const CLI::App& command, const std::string& argument)
{
    std::string message = usagePrefix(command);
    // A lone "-" counts as a stray value, not as an option.
    if (argument.size() < 2 || argument[0] != '-')
        return message + "unexpected argument '" + argument + "'";
    // "--depfile=k.d" is looked up as "--depfile"; without "=" find() gives npos and the whole
    // argument stays.
    const std::string name = argument.substr(0, argument.find('='));
    message += "unknown option '" + name + "'";
    const auto elsewhere = commandsTaking(command, name);
    // Tried before the similar spellings, and it ends the message, so a user gets at most one
    // hint.
    if (!elsewhere.empty()) {
        message += "; it is an option of";
        // Each piece closes the quote before it and opens the next: two commands give 'spritel
        // build' and 'spritel check', with the last quote added at the return.
        for (std::size_t i = 0; i < elsewhere.size(); ++i)
            message += (i == 0 ? " '" : i + 1 == elsewhere.size() ? "' and '" : "', '") + ("spritel " + elsewhere[i]);
        return message + "'";
    }
    if (name.starts_with("--")) {
        if (const auto nearest = closestName(name, optionNames(command)))
            message += "; did you mean " + *nearest + "?";
    }
    return message;
}

std::string usageMessage(const CLI::App& command, const CLI::Error& error)
{
    const std::string text = error.what();
    const std::string prefix = usagePrefix(command);

    if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
        // Both sides must be single words; otherwise the text is passed on as it is.
        if (const auto [first, second] = wordsAround(text, " excludes "); !first.empty() && isWord(second))
            return prefix + first + " and " + second + " cannot be given together";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (text == "A subcommand is required")
            return prefix + "a command is required";
        if (const std::string name = wordBefore(text, " is required"); !name.empty()) {
            // A position is named by its shape and what it is: "missing FILE (the DEF file)".
            for (const CLI::Option* opt : command.get_options())
                if (opt->get_name() == name && opt->get_lnames().empty() && opt->get_snames().empty()) {
                    std::string what = opt->get_description();
                    if (!what.empty())
                        what[0] = asciiLower(what[0]);
                    return prefix + "missing " + opt->get_type_name() + " (" + what + ")";
                }
            return prefix + name + " is missing";
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const std::string name = leadingName(text);
        if (text.find("At Most") != std::string::npos)
            return prefix + name + ": given more values than it takes";
        if (!name.empty())
            return prefix + name + ": a value is missing";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        constexpr std::string_view kConversion = "Could not convert: ";
        if (text.starts_with(kConversion)) {
            // "--group = abc" gives --group and abc. The phrase in front has to be cut off first,
            // as its blanks would keep the left part from being one word.
            const auto [name, value] = wordsAround(text.substr(kConversion.size()), " = ");
            if (!name.empty())
                return prefix + name + ": '" + value + "' is not a number";
        }
        if (const std::string name = wordBefore(text, ": too many inputs for a flag"); !name.empty())
            return prefix + name + " takes no value";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        // What follows the first ": " lists the arguments CLI11 could not place, parted by blanks.
        const auto colon = text.find(": ");
        std::istringstream rest(colon == std::string::npos ? std::string() : text.substr(colon + 2));
        // An option is named before a stray value: "--depfile k.d" is about --depfile.
        std::vector<std::string> extras;
        for (std::string word; rest >> word;)
            extras.push_back(word);
        const auto option =
            std::find_if(extras.begin(), extras.end(), [](const std::string& word) { return word.starts_with('-'); });
        if (option != extras.end())
            return unexpectedArgumentMessage(command, *option);
        // With no option among them, the first stray value is the one named.
        if (!extras.empty())
            return unexpectedArgumentMessage(command, extras.front());
    }
    // Validation messages are ours already: "NAME: what is wrong".
    return prefix + text;
}

} // namespace spritel::cli
