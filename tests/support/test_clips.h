#pragma once
// Video clips made by the tests themselves with GStreamer's own test sources, and a colour check
// for their compressed pictures. Header only: the suites that play clips include it.
#include <QProcess>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

enum class ClipFormat { Avi, Mov, Mpg };

// One run of pictures: a videotestsrc pattern ("red", "blue", "green" ...) for a number of frames.
struct ClipPart {
    std::string pattern;
    int frames;
};

inline constexpr int kClipFramesPerSecond = 50;

// Writes a clip of the parts in turn at 50 frames a second: motion JPEG in AVI or MOV, MPEG-1 in
// an MPEG-1 system stream, with a tone as long as the pictures when withSound. False when the
// encoder did not run.
inline bool MakeClip(const std::string& path, ClipFormat format, const std::vector<ClipPart>& parts, QSize size = {64, 48},
                     bool withSound = false) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const QStringList encoder = format == ClipFormat::Mpg ? QStringList{"mpeg2enc", "format=0", "!", "mpegvideoparse"}
                                                          : QStringList{"jpegenc"};
    const QString muxer = format == ClipFormat::Avi ? "avimux" : format == ClipFormat::Mov ? "qtmux" : "avmux_mpeg";
    // The encoders take the parts' timestamps as one run only from a single segment.
    QStringList arguments{"-q", "concat", "name=c", "!", "identity", "single-segment=true", "!", "videoconvert", "!"};
    arguments << encoder << "!" << muxer << "name=m" << "!" << "filesink" << "location=" + QString::fromStdString(path);
    int frames = 0;
    const QString caps =
        QString("video/x-raw,width=%1,height=%2,framerate=%3/1").arg(size.width()).arg(size.height()).arg(kClipFramesPerSecond);
    for (const ClipPart& part : parts) {
        arguments << "videotestsrc" << QString("num-buffers=%1").arg(part.frames)
                  << "pattern=" + QString::fromStdString(part.pattern) << "!" << caps << "!" << "c.";
        frames += part.frames;
    }
    if (withSound) {
        // Tenths of a second of a 32 kHz tone.
        arguments << "audiotestsrc" << QString("num-buffers=%1").arg(frames * 10 / kClipFramesPerSecond)
                  << "samplesperbuffer=3200" << "!" << "audio/x-raw,format=S16LE,rate=32000,channels=1" << "!";
        if (format == ClipFormat::Mpg) arguments << "lamemp3enc" << "!";
        arguments << "m.";
    }
    QProcess launch;
    launch.start("gst-launch-1.0", arguments);
    std::error_code error;
    return launch.waitForFinished(60000) && launch.exitStatus() == QProcess::NormalExit && launch.exitCode() == 0 &&
           std::filesystem::file_size(path, error) > 0;
}

// The clip's file name ending for each format.
inline const char* ClipExtension(ClipFormat format) {
    return format == ClipFormat::Avi ? ".avi" : format == ClipFormat::Mov ? ".mov" : ".mpg";
}

// True when a compressed picture's pixel is expected's colour, give or take what the encoders change.
inline bool NearColour(QRgb pixel, QRgb expected) {
    constexpr int kTolerance = 48;
    return std::abs(qRed(pixel) - qRed(expected)) <= kTolerance && std::abs(qGreen(pixel) - qGreen(expected)) <= kTolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= kTolerance;
}

}  // namespace testsupport
