#include "app/command_line.h"
#include "export/export_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kurvolant {
namespace {

CommandLine Parse(std::vector<std::string_view> args,
                  std::span<const OptionSpec> options = kOptions) {
    return ParseCommandLine(args, options);
}

TEST(CommandLine, ModesOfTheProgramsOptions) {
    struct Case {
        std::vector<std::string_view> args;
        Mode mode;
    };
    const Case cases[] = {
        {{}, Mode::kWindow},
        {{"--help"}, Mode::kHelp},
        {{"--version"}, Mode::kVersion},
        // The first option that selects a mode wins and ends the parsing.
        {{"--version", "--help"}, Mode::kVersion},
        {{"--help", "--bogus"}, Mode::kHelp},
        {{"--bogus", "--help"}, Mode::kError},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, c.mode) << testing::PrintToString(c.args);
        EXPECT_EQ(line.error.empty(), c.mode != Mode::kError) << line.error;
        EXPECT_TRUE(line.values.empty());
    }
}

TEST(CommandLine, ErrorsNameTheOffendingArgument) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--hel"}, "unknown option '--hel'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"file.png"}, "unexpected argument 'file.png'"},
        {{"--"}, "unexpected argument '--'"},
        {{""}, "unexpected argument ''"},
        {{"--help=yes"}, "option '--help' takes no value"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, Mode::kError) << testing::PrintToString(c.args);
        EXPECT_EQ(line.error, c.error);
    }
}

// Options that take values, as a mode with its own settings will have them.
constexpr OptionSpec kWithValues[] = {
    {"--out", "FILE", "write to FILE"},
    {"--size", "WxH", "the picture's size"},
    {"--quiet", "", "say nothing"},
    {"--help", "", "print this help and exit", Mode::kHelp},
};

TEST(CommandLine, ValuesComeSeparateOrAfterAnEqualsSign) {
    const CommandLine line = Parse(
        {"--out", "a.png", "--quiet", "--size=20x10", "--out=", "--size", "--x"}, kWithValues);
    ASSERT_EQ(line.mode, Mode::kWindow) << line.error;
    using Value = std::pair<std::string_view, std::string>;
    // The value after a separate name is taken as it is, even when it looks like an option.
    const std::vector<Value> expected{
        {"--out", "a.png"}, {"--size", "20x10"}, {"--out", ""}, {"--size", "--x"}};
    EXPECT_EQ(line.values, expected);

    const CommandLine with_help = Parse({"--size=1x1", "--help"}, kWithValues);
    EXPECT_EQ(with_help.mode, Mode::kHelp);
}

TEST(CommandLine, AMissingValueIsAnErrorAndKeepsNoValues) {
    const CommandLine line = Parse({"--out", "a.png", "--size"}, kWithValues);
    EXPECT_EQ(line.mode, Mode::kError);
    EXPECT_EQ(line.error, "option '--size' needs a value (WxH)");
    EXPECT_TRUE(line.values.empty());
}

TEST(CommandLine, UsageListsEveryOptionInAlignedColumns) {
    const std::string usage = UsageText(kWithValues);
    EXPECT_TRUE(usage.starts_with("Usage: kurvolant [OPTION]...\n")) << usage;
    EXPECT_NE(usage.find("\n  --out FILE  write to FILE\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --size WxH  the picture's size\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --quiet     say nothing\n"), std::string::npos) << usage;
    EXPECT_TRUE(usage.ends_with("\n  --help      print this help and exit\n")) << usage;

    const std::string program = UsageText();
    EXPECT_NE(program.find("\n  --help     print this help and exit\n"), std::string::npos);
    EXPECT_NE(program.find("\n  --version  print the version and exit\n"), std::string::npos);
}

TEST(CommandLine, HelpAlsoListsTheExportOptions) {
    const std::string help = ProgramUsageText();
    EXPECT_TRUE(help.starts_with(UsageText())) << help;
    for (const OptionHelp& o : kExportHelp) {
        EXPECT_NE(help.find("\n  " + std::string(o.option) + " "), std::string::npos) << o.option;
    }
}

}  // namespace
}  // namespace kurvolant
