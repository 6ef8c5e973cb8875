#pragma once
// The pictures of a clip in a window of ours: an appsink hands each decoded frame over as a
// QImage, and a surface laid on the window shows the latest one. Frames come on GStreamer's
// streaming threads and are shown on the UI thread; without a window they go nowhere. Only the
// media player uses this.
#include <gst/gst.h>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <mutex>
#include <optional>

class QWidget;

namespace platform {

class VideoSurface;

class VideoSink : public QObject {
public:
    VideoSink();
    // The pipeline has stopped streaming by then; the surface goes with the sink.
    ~VideoSink() override;
    VideoSink(const VideoSink&) = delete;
    VideoSink& operator=(const VideoSink&) = delete;

    // The appsink, for playbin's video-sink; nullptr when it cannot be made.
    GstElement* Element() const { return appsink_; }
    // The size of the clip's pictures; empty until the first frame has reached the sink.
    QSize FrameSize() const;

    // The window the pictures go to; nullptr: none. They stay hidden there until Reveal.
    void SetWindow(QWidget* window);
    // The clip plays: its pictures show from now on.
    void Reveal();
    // Where on the window the pictures go, in its pixels; until set, at the corner at their size.
    QRect Destination() const;
    void SetDestination(const QRect& destination);
    // Over the whole window, scaled with their shape kept, instead of the destination.
    void SetFullScreen(bool on);

private:
    static GstFlowReturn OnSample(GstElement* sink, gpointer self);
    static GstFlowReturn OnPreroll(GstElement* sink, gpointer self);
    void Take(GstSample* sample);  // streaming thread
    void ShowLatest();             // UI thread
    void Place();

    GstElement* appsink_ = nullptr;
    mutable std::mutex mutex_;  // guards the three below
    QImage latest_;
    QSize frameSize_;
    bool showPending_ = false;
    std::optional<QRect> destination_;
    bool fullScreen_ = false;
    bool revealed_ = false;
    QPointer<VideoSurface> surface_;
};

}  // namespace platform
