/*
 * Turns the frames an appsink decodes into QImages and shows the latest one on a widget laid over
 * a chosen window. The appsink's new-sample and new-preroll signals arrive on streaming threads;
 * Take copies each frame under the mutex and posts at most one ShowLatest to the sink object's
 * thread, which hands the frame to the surface. SetWindow, SetDestination, SetFullScreen and
 * Reveal work on that side and go through Place to size and raise the surface. The mutex guards
 * latest_, frameSize_ and showPending_, the only state both sides touch.
 */
#include "platform/media/video_sink.h"

#include <QPainter>
#include <QWidget>
#include <utility>

namespace platform {

// Laid over part of a window: shows the latest frame stretched over itself, or, full screen,
// scaled to fit with its shape kept on black. Input goes through to the window.
class VideoSurface : public QWidget {
public:
    // Mouse events pass through to the window beneath, and paintEvent fills every pixel itself, so
    // Qt need not clear the background first.
    explicit VideoSurface(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    void SetFrame(QImage frame) {
        frame_ = std::move(frame);
        update();
    }
    void SetKeepShape(bool on) {
        keepShape_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull()) return;
        // With the shape kept, a 640x480 frame on a 1920x1080 surface scales to 1440x1080 and is
        // placed at (240, 0), with black bars on both sides.
        QRect target = rect();
        if (keepShape_) {
            const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }

private:
    QImage frame_;
    bool keepShape_ = false;
};

namespace {

// 32-bit pixels laid out in memory as QImage::Format_RGB32 has them.
constexpr const char* kFrameCaps = G_BYTE_ORDER == G_LITTLE_ENDIAN ? "video/x-raw,format=BGRx,pixel-aspect-ratio=1/1"
                                                                   : "video/x-raw,format=xRGB,pixel-aspect-ratio=1/1";

// The action signal fills sample with a reference that the caller must drop; it stays nullptr when
// the sink has nothing to give.
GstSample* Pull(GstElement* sink, const char* action) {
    GstSample* sample = nullptr;
    g_signal_emit_by_name(sink, action, &sample);
    return sample;
}

}  // namespace

VideoSink::VideoSink() {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // Without an appsink, appsink_ stays nullptr and Element reports that.
    if (!sink) return;
    // Takes the floating reference, so the sink keeps its own reference once playbin holds the
    // element too; the destructor drops it.
    appsink_ = GST_ELEMENT(gst_object_ref_sink(sink));
    GstCaps* caps = gst_caps_from_string(kFrameCaps);
    // Shown at the pace of playback; a late frame is still shown rather than dropped.
    g_object_set(appsink_, "caps", caps, "emit-signals", TRUE, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    // this is passed as the handlers' user data, so the sink must outlive the pipeline's
    // streaming.
    g_signal_connect(appsink_, "new-sample", G_CALLBACK(OnSample), this);
    g_signal_connect(appsink_, "new-preroll", G_CALLBACK(OnPreroll), this);
}

VideoSink::~VideoSink() {
    delete surface_.data();
    if (appsink_) gst_object_unref(appsink_);
}

GstFlowReturn VideoSink::OnSample(GstElement* sink, gpointer self) {
    GstSample* sample = Pull(sink, "pull-sample");
    // With nothing to pull, end of stream tells the pipeline to stop pushing to this sink.
    if (!sample) return GST_FLOW_EOS;
    static_cast<VideoSink*>(self)->Take(sample);
    return GST_FLOW_OK;
}

// The first frame after an open or a seek, before playing: shown as a still.
GstFlowReturn VideoSink::OnPreroll(GstElement* sink, gpointer self) {
    if (GstSample* sample = Pull(sink, "pull-preroll")) static_cast<VideoSink*>(self)->Take(sample);
    return GST_FLOW_OK;
}

// Rows are read as packed at four bytes a pixel: a 320x240 frame needs at least 307200 mapped
// bytes, and a smaller buffer is dropped.
void VideoSink::Take(GstSample* sample) {
    int width = 0, height = 0;
    const GstCaps* caps = gst_sample_get_caps(sample);
    const GstStructure* format = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (format && buffer && gst_structure_get_int(format, "width", &width) && gst_structure_get_int(format, "height", &height) &&
        width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const qsizetype stride = qsizetype(width) * 4;
        if (map.size >= gsize(stride * height)) {
            // The copy matters: a QImage over map.data would point into buffer memory that is
            // unmapped below.
            QImage frame = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
            bool post = false;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                latest_ = std::move(frame);
                frameSize_ = QSize(width, height);
                // Only the frame that turns showPending_ from false to true posts a wake-up.
                post = !std::exchange(showPending_, true);
            }
            // One wake-up for however many frames come before the UI thread gets to them.
            if (post) QMetaObject::invokeMethod(this, [this] { ShowLatest(); }, Qt::QueuedConnection);
        }
        // The buffer is unmapped and the sample is released even when the size check fails.
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
}

void VideoSink::ShowLatest() {
    QImage frame;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before latest_ is read, so a frame arriving after this point posts a wake-up of
        // its own.
        showPending_ = false;
        frame = latest_;
    }
    // The QPointer is null once the window has deleted the surface along with itself.
    if (surface_) surface_->SetFrame(std::move(frame));
}

QSize VideoSink::FrameSize() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return frameSize_;
}

void VideoSink::SetWindow(QWidget* window) {
    // A new window gets a new surface. Deleting a null QPointer's data does nothing.
    if (surface_ && surface_->parentWidget() == window) return;
    delete surface_.data();
    if (!window) return;
    surface_ = new VideoSurface(window);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The new surface starts with the frame already held, such as a prerolled still.
        surface_->SetFrame(latest_);
    }
    Place();
    // Not over the old picture while the show still takes it away.
    surface_->setVisible(revealed_);
}

void VideoSink::Reveal() {
    revealed_ = true;
    if (surface_) surface_->show();
}

// Before the first frame arrives, FrameSize is empty, and so is this default rectangle.
QRect VideoSink::Destination() const { return destination_.value_or(QRect(QPoint(0, 0), FrameSize())); }

void VideoSink::SetDestination(const QRect& destination) {
    destination_ = destination;
    Place();
}

void VideoSink::SetFullScreen(bool on) {
    fullScreen_ = on;
    Place();
}

void VideoSink::Place() {
    if (!surface_) return;
    QWidget* window = surface_->parentWidget();
    surface_->setGeometry(fullScreen_ ? window->rect() : Destination());
    surface_->SetKeepShape(fullScreen_);
    // Kept above the window's other child widgets.
    surface_->raise();
}

}  // namespace platform
