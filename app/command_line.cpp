#include "app/command_line.h"

#include <algorithm>

#include "app/build_info.h"
#include "export/export_options.h"

namespace kurvolant {
namespace {

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args,
                             std::span<const OptionSpec> options) {
    CommandLine line;
    auto fail = [&line](std::string message) {
        line.mode = Mode::kError;
        line.error = std::move(message);
        line.values.clear();
        return line;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--") || arg == "--") {
            return fail("unexpected argument " + Quoted(arg));
        }
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const auto known = std::find_if(options.begin(), options.end(),
                                        [name](const OptionSpec& o) { return o.name == name; });
        if (known == options.end()) return fail("unknown option " + Quoted(name));
        if (known->value_name.empty()) {
            if (eq != std::string_view::npos) {
                return fail("option " + Quoted(name) + " takes no value");
            }
        } else if (eq != std::string_view::npos) {
            line.values.emplace_back(known->name, arg.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            line.values.emplace_back(known->name, args[++i]);
        } else {
            return fail("option " + Quoted(name) + " needs a value (" +
                        std::string(known->value_name) + ")");
        }
        if (known->mode == Mode::kHelp || known->mode == Mode::kVersion) {
            line.mode = known->mode;
            return line;
        }
        // A mode with settings of its own takes the options after it too.
        if (known->mode != Mode::kWindow) line.mode = known->mode;
    }
    return line;
}

std::string UsageText(std::span<const OptionSpec> options) {
    std::string text =
        "Usage: kurvolant [OPTION]...\n"
        "Shows an ellipse rolling without slipping along a line and the roulette that a point\n"
        "on its axis traces. Without options it opens the window.\n"
        "\n"
        "Options:\n";
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const OptionSpec& o : options) {
        std::string head(o.name);
        if (!o.value_name.empty()) head += " " + std::string(o.value_name);
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') +
                std::string(options[i].help) + "\n";
    }
    return text;
}

std::string ProgramUsageText() {
    std::string text = UsageText() +
                       "\n"
                       "Pictures without a display (the other options need --export):\n";
    std::size_t width = 0;
    for (const OptionHelp& o : kExportHelp) width = std::max(width, o.option.size());
    for (const OptionHelp& o : kExportHelp) {
        text += "  " + std::string(o.option) + std::string(width - o.option.size() + 2, ' ') +
                std::string(o.meaning) + "\n";
    }
    return text;
}

std::string VersionText() {
    return "kurvolant " + std::string(kVersion) +
           "\n"
           "Copyright (c) 2026 The Kurvolant developers; MIT License.\n";
}

}  // namespace kurvolant
