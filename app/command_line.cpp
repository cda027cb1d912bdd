/*
 * Turns the raw arguments into a CommandLine and builds the texts the program prints for help,
 * version and errors. The option table drives it all: ParseCommandLine registers its entries with
 * Qt's parser, reads the values back by kind, then checks how the options fit together, while
 * HelpText formats the same entries. The small helpers convert values strictly, returning nullopt
 * for bad text, and phrase what an option accepts, so errors and help describe the same ranges.
 * Nothing here prints or exits; the outcome, errors included, is in the returned value.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/build_info.h"
#include "export/shown_name.h"
#include "i18n/language.h"

namespace kurvolant {
namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Only the spelling in messages: the parser itself takes one dash or two for each option.
std::string_view Dashes(const OptionSpec& o) {
    return o.group == OptionGroup::kQt ? "-" : "--";
}

// As the user reads it: "--a", "-platform".
std::string Written(const OptionSpec& o) {
    return std::string(Dashes(o)) + std::string(o.name);
}

// The %g form drops trailing zeros, so 0.5 gives "0.5" and 100 gives "100"; a bound of 1000000
// would read "1e+06".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Range(const OptionSpec& o) {
    return "from " + Number(o.lo) + " to " + Number(o.hi);
}

// What the option's value may be, as the help and the errors say it.
std::string Accepts(const OptionSpec& o) {
    switch (o.kind) {
        case ValueKind::kInteger:
            // The range alone would promise the values in between, which ParseCommandLine rejects
            // for fps.
            if (o.name == "fps") return "50 or 100";
            return "an integer " + Range(o);
        case ValueKind::kSize:
            return "WIDTHxHEIGHT, each an integer " + Range(o);
        case ValueKind::kNumber:
            return "a number " + Range(o);
        case ValueKind::kFile:
            return "a file name ending in .png, .svg, .gif, .mp4 or .webm, or --format png|svg";
        case ValueKind::kFormat:
            return "png or svg";
        case ValueKind::kText:
            return std::string(o.value_name);
        case ValueKind::kLanguage:
            return "de or en";
        case ValueKind::kPace:
            return "1, 0.5 or 0.25";
        case ValueKind::kNone:
            break;
    }
    return "no value";
}

// The range as --help gives it, short.
std::string HelpRange(const OptionSpec& o) {
    switch (o.kind) {
        case ValueKind::kInteger:
            if (o.name == "fps") return {};  // the meaning says it
            return Number(o.lo) + " to " + Number(o.hi);
        case ValueKind::kNumber:
            return Number(o.lo) + " to " + Number(o.hi);
        case ValueKind::kSize:
            return Number(o.lo) + " to " + Number(o.hi) + " each";
        default:
            return {};
    }
}

// The default of an option with a value that has one, as the help shows it.
std::optional<std::string> Default(const OptionSpec& o) {
    // A fresh ExportOptions supplies the numbers, so the help shows the same defaults that parsing
    // starts from. The "de" below is a literal and has to match CommandLine::language.
    const ExportOptions d;
    const std::string_view n = o.name;
    if (n == "a") return std::to_string(d.a);
    if (n == "b") return std::to_string(d.b);
    if (n == "d") return std::to_string(d.d);
    if (n == "ticks") return std::to_string(d.ticks) + "; an animation: the whole roll";
    if (n == "size") return std::to_string(d.width) + "x" + std::to_string(d.height);
    if (n == "scale") return Number(d.scale);
    if (n == "fps") return std::to_string(d.fps);
    if (n == "lang") return "de";
    if (n == "speed") return std::string(PaceWord(d.speed));
    return std::nullopt;
}

// The whole text as a decimal integer in lo..hi; a '+' may lead.
std::optional<int> Integer(std::string_view text, double lo, double hi) {
    // from_chars reads a leading minus but not a plus, so one plus is taken off first; "++5" still
    // fails.
    if (text.starts_with('+')) text.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text such as "12px", and ec reports both missing digits and
    // overflow of long long. The range test comes before the cast to int, so the bounds must
    // themselves fit an int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// A plain decimal number (digits with at most one point) in lo..hi.
std::optional<double> Decimal(std::string_view text, double lo, double hi) {
    // Signs, exponents and the words "inf" and "nan", which from_chars could read, are refused
    // here by their characters.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    double v = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // "1.2.3" gets past the character filter but stops at the second point, so end falls short of
    // the text; a lone "." fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= lo && v <= hi)) {
        return std::nullopt;
    }
    return v;
}

std::optional<PictureFormat> FormatOfName(std::string_view name) {
    std::string lower(name);
    // tolower is undefined for negative values, which bytes above 127 become where char is signed;
    // hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "png") return PictureFormat::Png;
    if (lower == "svg") return PictureFormat::Svg;
    return std::nullopt;
}

std::optional<PictureFormat> FormatOfFile(std::string_view file) {
    const auto dot = file.rfind('.');
    // A dot followed by a slash belongs to a directory: "out.d/roll" has no extension, while
    // "out.d/roll.PNG" yields PNG.
    if (dot == std::string_view::npos || file.find('/', dot) != std::string_view::npos) {
        return std::nullopt;
    }
    return FormatOfName(file.substr(dot + 1));
}

// The result points into the caller's table and is null when no name matches. An empty short_name
// is skipped because the empty name of an argument like "--=5" would otherwise match the first
// option without a short form.
const OptionSpec* Find(std::span<const OptionSpec> options, std::string_view name) {
    const auto it = std::find_if(options.begin(), options.end(), [name](const OptionSpec& o) {
        return o.name == name || (!o.short_name.empty() && o.short_name == name);
    });
    return it == options.end() ? nullptr : &*it;
}

// QCommandLineParser's own texts name no option the way the rest of the errors do: the first
// fault of the arguments, walked as the parser walks them.
std::string FirstSyntaxFault(std::span<const std::string> args,
                             std::span<const OptionSpec> options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") break;
        // A lone "-" counts as an argument, not as an option.
        if (arg.size() < 2 || arg[0] != '-') continue;  // an argument: reported later
        const std::string_view body = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t eq = body.find('=');
        const OptionSpec* o = Find(options, body.substr(0, eq));
        if (!o) return "unknown option '" + ShownName(arg.substr(0, arg.find('='))) + "'";
        if (o->value_name.empty()) {
            // For an option with a value and no '=', the else branch steps over the next argument,
            // whatever it looks like: in "--ticks -5" the "-5" is the value and is not examined as
            // an option. The step past the end is what reveals a missing value.
            if (eq != std::string_view::npos) return Written(*o) + " takes no value";
        } else if (eq == std::string_view::npos && ++i == args.size()) {
            return Written(*o) + " needs a value: " + Accepts(*o);
        }
    }
    // Empty means no fault was recognised; the caller then falls back on the parser's own text.
    return {};
}

// The help fits a terminal of this many columns.
constexpr std::size_t kHelpColumns = 79;

// Words joined into lines of at most columns - indent characters (a longer word stands alone),
// the lines after the first indented by indent spaces.
std::string Wrapped(std::string_view words, std::size_t indent, std::size_t columns) {
    // Both sizes are unsigned, so subtracting an indent wider than the columns would wrap to a
    // huge number; one column is the least allowed.
    const std::size_t room = columns > indent ? columns - indent : 1;
    std::string text;
    std::size_t line = 0;  // characters on the current line
    while (!words.empty()) {
        const std::size_t end = words.find(' ');
        const std::string_view word = words.substr(0, end);
        words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
        if (word.empty()) continue;
        // The 1 is the joining space. With room for 49 and 45 characters on the line, a 3-letter
        // word still fits (49) and a 4-letter one starts a new line. Requiring line > 0 keeps an
        // overlong word from producing an empty line before it.
        if (line > 0 && line + 1 + word.size() > room) {
            text += "\n" + std::string(indent, ' ');
            line = 0;
        } else if (line > 0) {
            text += ' ';
            ++line;
        }
        text += word;
        line += word.size();
    }
    return text;
}

CommandLine OnlyMode(Mode mode) {
    CommandLine line;
    line.mode = mode;
    return line;
}

CommandLine Failed(std::string error) {
    CommandLine line;
    line.mode = Mode::kError;
    line.error = std::move(error);
    return line;
}

}  // namespace

// Checks run in a fixed order: help, version, syntax, stray arguments, each option's place and
// value, then the export's combinations. The option loop follows the table, not the arguments, so
// "--ticks x --a y" complains about --a. A table passed in should define help, version and export,
// which are looked up by name.
CommandLine ParseCommandLine(std::span<const std::string> args,
                             std::span<const OptionSpec> options) {
    // parse() only records its findings, whereas process() would print and exit by itself.
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform"), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& o : options) {
        QStringList names{Q(o.name)};
        if (!o.short_name.empty()) names.prepend(Q(o.short_name));
        // An empty value name makes the option a switch for Qt, the same test FirstSyntaxFault
        // uses.
        parser.addOption(QCommandLineOption(names, Q(o.meaning), Q(o.value_name)));
    }
    // One character per byte and back: file names come out byte for byte, whatever the locale.
    QStringList words{QStringLiteral("kurvolant")};
    for (const std::string& a : args) words << QString::fromLatin1(a.data(), a.size());
    const bool parsed = parser.parse(words);

    // Asked before the parse result is looked at, so a request for help is met even when another
    // argument is faulty.
    if (parser.isSet(QStringLiteral("help"))) return OnlyMode(Mode::kHelp);
    if (parser.isSet(QStringLiteral("version"))) return OnlyMode(Mode::kVersion);
    if (!parsed) {
        const std::string fault = FirstSyntaxFault(args, options);
        return Failed(fault.empty() ? parser.errorText().toStdString() : fault);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failed(
            "unexpected argument '" +
            ShownName(parser.positionalArguments().constFirst().toLatin1().toStdString()) + "'");
    }
    const bool exporting = parser.isSet(QStringLiteral("export"));

    CommandLine line;
    // Picture values are collected here for both modes; the window's copy is taken from them at
    // the end.
    ExportOptions& p = line.picture;
    std::optional<PictureFormat> format;
    for (const OptionSpec& o : options) {
        const QString name = Q(o.name);
        if (!parser.isSet(name)) continue;
        // Place is checked before value: "--ticks abc" without --export is told that it needs
        // --export, not that abc is no integer.
        if (o.group == OptionGroup::kExport && !exporting) {
            return Failed(Written(o) + " is only taken together with --export FILE");
        }
        if ((o.group == OptionGroup::kQt || o.group == OptionGroup::kWindow) && exporting) {
            return Failed(Written(o) + " is only taken for the window, not with --export");
        }
        const QStringList values = parser.values(name);  // none for a switch
        // Of two values one would be dropped without a word.
        if (values.size() > 1) return Failed(Written(o) + " is given more than once");
        const std::string value =
            values.isEmpty() ? std::string() : values.constLast().toLatin1().toStdString();
        const std::string fault = Written(o) + " must be " + Accepts(o);
        const std::string_view n = o.name;
        switch (o.kind) {
            case ValueKind::kNone:
                // A new switch needs its own line here, otherwise it is accepted without effect.
                // Help and version have already returned.
                if (n == "no-curve") p.draw_curve = false;
                if (n == "no-ellipse") p.draw_ellipse = false;
                break;
            // The name chain below ends in ticks, so an integer option added to the table without
            // a branch of its own would overwrite the tick count.
            case ValueKind::kInteger: {
                const auto v = Integer(value, o.lo, o.hi);
                // For fps only the two ends of the range count: 75 passes Integer but is refused
                // here.
                if (!v || (n == "fps" && *v != kFpsLo && *v != kFpsHi)) return Failed(fault);
                (n == "a"     ? p.a
                 : n == "b"   ? p.b
                 : n == "d"   ? p.d
                 : n == "fps" ? p.fps
                              : p.ticks) = *v;
                // Keeps an explicit --ticks apart from the default, even when both are the same
                // number.
                p.ticks_given |= n == "ticks";
                break;
            }
            case ValueKind::kSize: {
                // "640x480" splits at the first x into 640 and 480. In "640x480x2" the second part
                // is "480x2", which Integer refuses.
                const auto x = value.find('x');
                const auto w =
                    x == value.npos ? std::nullopt : Integer(value.substr(0, x), o.lo, o.hi);
                const auto h =
                    x == value.npos ? std::nullopt : Integer(value.substr(x + 1), o.lo, o.hi);
                if (!w || !h) return Failed(fault);
                p.width = *w;
                p.height = *h;
                break;
            }
            case ValueKind::kNumber: {
                const auto v = Decimal(value, o.lo, o.hi);
                if (!v) return Failed(fault);
                p.scale = *v;
                break;
            }
            case ValueKind::kFile:
                // Reached by "--export=", which the parser accepts as an empty value.
                if (value.empty()) return Failed(Written(o) + " needs a file name, or -");
                p.file = value;
                break;
            case ValueKind::kFormat:
                // Held outside p until the file name is known, because an explicit format
                // overrides the extension.
                format = FormatOfName(value);
                if (!format) return Failed(fault);
                break;
            case ValueKind::kText:
                // Pushed as a pair with a single dash, however many the user typed.
                line.qt_args.push_back("-" + std::string(o.name));
                line.qt_args.push_back(value);
                break;
            case ValueKind::kPace: {
                const std::optional<Pace> pace = PaceNamed(value);
                if (!pace) return Failed(fault);
                // One option serves both modes, so the window's pace and the export's speed are
                // set together.
                p.speed = line.pace = *pace;
                break;
            }
            case ValueKind::kLanguage:
                // qps, the pseudo-language of the layout tests, is taken but not offered.
                if (!IsLanguageId(value)) return Failed(fault);
                line.language = value;
                break;
        }
    }

    if (exporting) {
        if (p.file == "-" && !format) {
            return Failed("--export - writes to standard output and needs --format png|svg");
        }
        // An animation is looked for only when no picture format is found, so "roll.gif" with
        // --format png writes a PNG. Past the next check exactly one of format and p.animation is
        // set, which the tests below rely on.
        if (!format) format = FormatOfFile(p.file);
        if (!format) p.animation = AnimationFormatFor(p.file);
        if (!format && !p.animation) {
            // Find cannot return null here: exporting is true only if the table holds export.
            return Failed("--export needs " + Accepts(*Find(options, "export")));
        }
        if (format) p.format = *format;
        if (parser.isSet(QStringLiteral("scale")) && !p.animation &&
            p.format == PictureFormat::Svg) {
            return Failed("--scale is only taken for a PNG or an animation, not for an SVG");
        }
        // speed is in the picture group, so the group checks in the loop let it through with
        // --export; a still picture has to be refused here.
        if (parser.isSet(QStringLiteral("speed")) && !p.animation) {
            return Failed(
                "--speed is only taken for the window or an animation (.gif, .mp4, "
                ".webm), not for a picture");
        }
        if (parser.isSet(QStringLiteral("fps"))) {
            if (!p.animation)
                return Failed("--fps is only taken for an animation (.gif, .mp4, .webm)");
            if (*p.animation == AnimationFormat::Gif && p.fps != kFpsLo) {
                return Failed("--fps 100 needs a video (.mp4 or .webm); a GIF plays at 50");
            }
        }
        line.mode = Mode::kExport;
    }
    // The initialisers are positional and must keep the order of FrameValues' members.
    line.values = {p.a, p.b, p.d, p.draw_curve, p.draw_ellipse};
    return line;
}

// Two passes: the first builds the left column's texts and finds the widest, the second prints the
// options group by group, in table order within each.
std::string HelpText(std::span<const OptionSpec> options) {
    struct Group {
        OptionGroup group;
        const char* title;
    };
    // An option whose group is not listed here would not appear in the help.
    constexpr Group kGroups[] = {
        {OptionGroup::kPicture, "The picture, in the window or exported:"},
        {OptionGroup::kExport, "Pictures and animations without a display (only with --export):"},
        {OptionGroup::kWindow, "The window (not with --export):"},
        {OptionGroup::kQt, "Qt's own options for the window (not with --export):"},
        {OptionGroup::kProgram, "Other options:"},
    };
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const OptionSpec& o : options) {
        std::string head = o.short_name.empty() ? "" : "-" + std::string(o.short_name) + ", ";
        head += Written(o);
        if (!o.value_name.empty()) head += " " + std::string(o.value_name);
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }

    std::string text =
        "Usage: kurvolant [OPTION]...\n"
        "       kurvolant --export FILE [OPTION]...\n"
        "Shows an ellipse rolling without slipping along a line and the roulette that a\n"
        "point on its axis traces. Without --export it opens the window, its fields and\n"
        "check boxes set from the options. An option with a value is given at most once.\n";
    // Two spaces before the left column and at least two after it. With a widest head of 20 the
    // meanings start after 24 characters; a head of 8 is padded by 14, and 2 + 8 + 14 is 24 again.
    const std::size_t indent = width + 4;
    for (const Group& g : kGroups) {
        text += "\n" + std::string(g.title) + "\n";
        for (std::size_t i = 0; i < options.size(); ++i) {
            const OptionSpec& o = options[i];
            // heads runs parallel to options, so i has to count skipped entries too.
            if (o.group != g.group) continue;
            std::string meaning(o.meaning);
            if (const std::string range = HelpRange(o); !range.empty()) meaning += ", " + range;
            if (const auto d = Default(o)) meaning += " (default " + *d + ")";
            text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') +
                    Wrapped(meaning, indent, kHelpColumns) + "\n";
        }
    }
    return text;
}

std::string VersionText() {
    return "kurvolant " + std::string(kVersion) +
           "\n"
           "Copyright (c) 2026 The Kurvolant developers; MIT License.\n";
}

// The error is one line without a newline of its own; the prefix and the pointer to --help are
// added here.
std::string ErrorText(const std::string& error) {
    return "kurvolant: " + error + "\nTry 'kurvolant --help' for more information.\n";
}

}  // namespace kurvolant
