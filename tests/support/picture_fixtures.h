#pragma once
// Small picture files that the picture tests write for themselves.
#include "platform/forms/picture_box.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <string>

namespace testsupport {

inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kBlue = 0xFF0000FF;
inline constexpr QRgb kGreen = 0xFF00FF00;

inline QImage FilledPicture(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Every pixel different, so a copy shows where each pixel came from.
inline QImage NumberedPicture(int width, int height, QRgb first) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, first + static_cast<QRgb>(y * width + x));
    return image;
}

// A box of width x height pixels with a blue back colour.
inline platform::PictureBox BlueBox(int width, int height, bool autoSize = false) {
    platform::PictureBox box({.AutoSize = autoSize, .BackColor = kBlue});
    box.SetSize(width * 15, height * 15);
    return box;
}

// Left half red, right half blue: shows that a scaled picture kept its place and its ratio.
inline QImage HalvesPicture(int width, int height) {
    QImage image = FilledPicture(width, height, kBlue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, kRed);
    return image;
}

// Writes image with Qt's writer for format ("BMP", "JPG", "PNG") and returns the path.
inline std::string SavePicture(const TempFolder& folder, const std::string& name, const QImage& image,
                               const char* format) {
    const std::string path = folder.File(name);
    image.save(QString::fromStdString(path), format, 100);
    return path;
}

// A 1 x 1 GIF with one red pixel (Qt reads GIF but cannot write it).
inline std::string WriteRedPixelGif(const TempFolder& folder, const std::string& name) {
    static const char bytes[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00"  // 1 x 1, two-colour global table
        "\xFF\x00\x00\x00\x00\x00"            // red, black
        "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"  // the image
        "\x02\x02\x44\x01\x00"                // LZW: clear, index 0, end
        "\x3B";
    folder.Write(name, std::string(bytes, sizeof bytes - 1));
    return folder.File(name);
}

// A BMP whose header claims width x height pixels over the few bytes of a 2 x 2 picture.
inline std::string WriteBmpClaiming(const TempFolder& folder, const std::string& name, std::int32_t width,
                                    std::int32_t height) {
    const std::string path = SavePicture(folder, name, FilledPicture(2, 2, kRed), "BMP");
    std::string bytes = folder.Read(name);
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    folder.Write(name, bytes);
    return path;
}

}  // namespace testsupport
