#include "render/svg_document.h"

#include <QFontMetrics>

#include "render/qt_letters.h"

namespace kurvolant {

QByteArray WriteSvg(const Scene& scene) {
    return QByteArray::fromStdString(WriteSvg(scene, QFontMetrics(DefaultSurfaceFont()).ascent()));
}

}  // namespace kurvolant
