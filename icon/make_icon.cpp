// Writes the application icon to a file, so the build can ship it next to the program:
//   kurvolant_make_icon OUTPUT.png [SIZE]   the bitmap at SIZE pixels (default 64)
//   kurvolant_make_icon OUTPUT.svg          the scalable picture

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "icon/star_icon.h"

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [SIZE] | %s OUTPUT.svg\n", program, program);
    return 2;
}

bool WriteSvg(const QString& path) {
    QSaveFile file(path);
    const QByteArray svg = kurvolant::StarSvg().toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "kurvolant_make_icon";
    if (argc != 2 && argc != 3) return Usage(program);
    const QString path = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    if (path.endsWith(".svg")) {
        if (argc != 2) return Usage(program);
        ok = WriteSvg(path);
    } else {
        bool number = true;
        const int size = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&number) : 64;
        if (!number || size < 1 || size > 1024) return Usage(program);
        ok = kurvolant::MakeStarIcon(size).save(path, "PNG");
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
