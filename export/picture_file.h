#pragma once
// Writing pictures to files: complete or not at all.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kurvolant {

// The image as PNG data, at its own pixel size.
QByteArray EncodePng(const QImage& image);

// Writes bytes to path through a temporary file in the same folder that takes the name only once
// it is complete; a failure leaves no partial file and an existing file as it was. Returns an
// empty string on success, else the system's reason.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace kurvolant
