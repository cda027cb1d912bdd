// The frame matrix's frames against the desktop export, all in one process:
//   kurvolant_export_frames [--png-dir DIR] [LIST]
// LIST (standard input when absent or -) holds the lines kurvolant_frame_matrix prints,
//   A B D TICKS SCALE WIDTHxHEIGHT FILE
// Each line's values go through the program's own command line as
//   kurvolant --export NAME.png --a A --b B --d D --ticks TICKS --scale SCALE --size WxH
// and the frame through RenderExport and EncodePng, the bytes that command writes. The PNG is
// decoded again, as a reader of the file would, and compared pixel for pixel with FILE (a PPM).
// With --png-dir DIR each PNG is also written to DIR, named as FILE with .png.
// Lines are taken as they come, so the matrix can feed this through a pipe while it draws.
// Prints every frame that differs; exits 1 if any does or none was given, 2 on a usage error.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "draw/paint_pass.h"
#include "export/export_run.h"
#include "export/picture_file.h"
#include "tests/golden/same_pixels.h"

namespace kurvolant {
namespace {

struct MatrixLine {
    std::string a, b, d, ticks, scale, size, file;
};

bool ReadLine(const std::string& text, MatrixLine& line) {
    std::istringstream fields(text);
    if (!(fields >> line.a >> line.b >> line.d >> line.ticks >> line.scale >> line.size)) {
        return false;
    }
    std::getline(fields >> std::ws, line.file);
    return !line.file.empty();
}

// FILE's name without its folder and extension.
std::string Stem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Empty when the export of the line's values is FILE's picture; else why not.
std::string ExportAndCompare(const MatrixLine& line, const std::string& png_dir) {
    const std::string png = (png_dir.empty() ? "." : png_dir) + "/" + Stem(line.file) + ".png";
    const std::vector<std::string> args{"--export", png,        "--a",    line.a,    "--b",
                                        line.b,     "--d",      line.d,   "--ticks", line.ticks,
                                        "--scale",  line.scale, "--size", line.size};
    const CommandLine command = ParseCommandLine(args);
    if (command.mode != Mode::kExport) return "not an export: " + command.error;

    QByteArray bytes;
    try {
        bytes = EncodePng(RenderExport(command.picture).image);
    } catch (const FrameError&) {
        return "no image could be made";
    }
    if (bytes.isEmpty()) return "the picture could not be encoded";
    if (!png_dir.empty()) {
        if (const WriteError error = WritePictureFile(QString::fromStdString(png), bytes)) {
            return "cannot write " + png + ": " + error.Text();
        }
    }
    QImage exported;
    if (!exported.loadFromData(bytes, "PNG")) return "its PNG cannot be read back";
    const QImage drawn(QString::fromStdString(line.file));
    if (drawn.isNull()) return "cannot read " + line.file;
    const std::string difference = PixelDifference(drawn, exported);
    return difference.empty() ? difference : "the drawn and the exported frame " + difference;
}

}  // namespace
}  // namespace kurvolant

int main(int argc, char** argv) {
    std::string png_dir, list = "-";
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--png-dir") {
        png_dir = argv[i + 1];
        i += 2;
    }
    if (i < argc) list = argv[i++];
    if (i < argc || list.empty() || (list != "-" && list[0] == '-')) {
        std::fprintf(stderr, "usage: %s [--png-dir DIR] [LIST]\n", argv[0]);
        return 2;
    }

    kurvolant::PrepareHeadlessQt();  // as the export
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QGuiApplication app(qt_argc, qt_argv);

    std::ifstream file;
    if (list != "-") {
        file.open(list);
        if (!file) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], list.c_str());
            return 1;
        }
    }
    std::istream& in = list == "-" ? std::cin : file;
    int frames = 0, failed = 0;
    for (std::string text; std::getline(in, text);) {
        ++frames;
        kurvolant::MatrixLine line;
        if (!kurvolant::ReadLine(text, line)) {
            std::printf("differs: not a line of the frame matrix: %s\n", text.c_str());
            ++failed;
            continue;
        }
        const std::string why = kurvolant::ExportAndCompare(line, png_dir);
        if (!why.empty()) {
            std::printf("differs: a=%s b=%s d=%s ticks=%s scale=%s size=%s: %s\n", line.a.c_str(),
                        line.b.c_str(), line.d.c_str(), line.ticks.c_str(), line.scale.c_str(),
                        line.size.c_str(), why.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    if (frames == 0) {
        std::printf("no frames given\n");
        return 1;
    }
    if (failed != 0) {
        std::printf("%d of %d frames differ from kurvolant --export\n", failed, frames);
        return 1;
    }
    std::printf("%d frames equal kurvolant --export pixel for pixel\n", frames);
    return 0;
}
