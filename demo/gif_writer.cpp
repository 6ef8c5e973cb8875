/*
 * Writes a QImage as a one-frame GIF through giflib: Qt reduces it to an 8-bit palette, the
 * palette is padded, then screen descriptor, image descriptor and each row go out in that order.
 */
#include "demo/gif_writer.h"

#include <gif_lib.h>
#include <vector>

namespace demo {

bool SaveGif(const QImage& image, const QString& path) {
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty()) return false;

    // A GIF colour map holds a power of two entries: 200 colours give bits 8 (256), 3 give 2 (4),
    // never below 1.
    int bits = 1;
    while ((1 << bits) < table.size()) ++bits;
    // Padding entries stay black.
    std::vector<GifColorType> colours(static_cast<std::size_t>(1 << bits), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                                                static_cast<GifByteType>(qBlue(table[i]))};

    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    bool written = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Stops at the first failed row.
    for (int y = 0; written && y < indexed.height(); ++y)
        written = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    GifFreeMapObject(map);
    // The file is closed even after a failure; either failure gives false.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

}  // namespace demo
