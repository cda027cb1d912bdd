#pragma once
// The program's command line: the options it knows (one table), parsing and the texts it prints.
// Plain C++ without Qt, so that it runs before any application object or display exists.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurvolant {

// What the program does after parsing.
enum class Mode {
    kWindow,   // open the window, as without arguments
    kHelp,     // print the usage to stdout, exit 0
    kVersion,  // print the version to stdout, exit 0
    kError,    // print the error and the usage to stderr, exit 2
};

// One option. An option with a value_name takes a value ("--name VALUE" or "--name=VALUE").
// One with a mode other than kWindow selects that mode; kHelp and kVersion end the parsing.
struct OptionSpec {
    std::string_view name;  // with its leading "--"
    std::string_view value_name;
    std::string_view help;
    Mode mode = Mode::kWindow;
};

// Every option of the program, in the order the usage lists them.
inline constexpr OptionSpec kOptions[] = {
    {"--help", "", "print this help and exit", Mode::kHelp},
    {"--version", "", "print the version and exit", Mode::kVersion},
};

struct CommandLine {
    Mode mode = Mode::kWindow;
    std::string error;  // kError only: one line saying what is wrong
    // The value options given, in their order, as (name, value).
    std::vector<std::pair<std::string_view, std::string>> values;
};

// Parses the arguments after the program name against options, left to right; the first
// unknown option, stray argument or missing value makes it kError.
CommandLine ParseCommandLine(std::span<const std::string_view> args,
                             std::span<const OptionSpec> options = kOptions);

// The usage: synopsis, a line on what the program does and the options' table.
std::string UsageText(std::span<const OptionSpec> options = kOptions);

// What --help prints: UsageText() and the options of a headless export (export/export_options.h).
std::string ProgramUsageText();

// "kurvolant VERSION" and the copyright, one line each.
std::string VersionText();

}  // namespace kurvolant
