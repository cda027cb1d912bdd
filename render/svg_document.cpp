/*
 * Fixes the letters' ascent to the baked table's for the core's writer.
 */
#include "render/svg_document.h"

#include "draw/baked_letter_table.h"

namespace kurvolant {

QByteArray WriteSvg(const Scene& scene) {
    return QByteArray::fromStdString(WriteSvg(scene, kBakedLetterAscent));
}

}  // namespace kurvolant
