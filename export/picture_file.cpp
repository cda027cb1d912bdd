/*
 * Encodes images to PNG in memory and, as a separate step, passes bytes to WriteFile().
 */
#include "export/picture_file.h"

#include <QBuffer>
#include <QFile>

namespace kurvolant {

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

WriteError WritePictureFile(const QString& path, const QByteArray& bytes) {
    // The explicit length keeps zero bytes in the data from ending it early.
    return WriteFile(QFile::encodeName(path).toStdString(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace kurvolant
