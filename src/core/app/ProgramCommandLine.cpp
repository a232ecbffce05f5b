// core
#include "ProgramCommandLine.h"

// std
#include <algorithm>
#include <array>

namespace quorvex {

namespace {

/// The options that Qt's application object takes out of the arguments
/// itself: with a value after them or after '=', and without one.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger", "title"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "testability"};

bool isOneOf(std::string_view name, auto const& names)
{
    return std::ranges::find(names, name) != names.end();
}

} // namespace

ProgramCommandLine parseProgramCommandLine(const std::vector<std::string>& arguments)
{
    ProgramCommandLine result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            result.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            result.action = ProgramCommandLine::Action::Help;
            return result;
        }
        if (argument == "--version") {
            result.action = ProgramCommandLine::Action::Version;
            return result;
        }
        // Qt reads its options with one dash or two, the value after '=' or
        // as the next argument.
        std::string_view name(argument);
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        if (isOneOf(bare, kQtOptionsWithValue)) {
            if (equals == std::string_view::npos)
                ++i;
            continue;
        }
        if (equals == std::string_view::npos && isOneOf(bare, kQtFlags))
            continue;
        result.action = ProgramCommandLine::Action::Usage;
        result.error = "unknown option '" + argument + "'";
        return result;
    }
    return result;
}

} // namespace quorvex
