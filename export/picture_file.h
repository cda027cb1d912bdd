#pragma once
// Pictures as bytes, and those bytes into files, complete or not at all.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "export/safe_writer.h"

namespace kurvolant {

// The image as PNG data, at its own pixel size.
QByteArray EncodePng(const QImage& image);

// WriteFile() for a path as Qt names it (in the file system's encoding).
WriteError WritePictureFile(const QString& path, const QByteArray& bytes);

}  // namespace kurvolant
