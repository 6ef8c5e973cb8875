#include "platform/media/media_player.h"

#include "platform/media/video_sink.h"

#include <gst/gst.h>

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// How long an open, a stop or a rewind may take to settle.
constexpr GstClockTime kPrepareLimit = 10 * GST_SECOND;
constexpr std::chrono::milliseconds kPrepareLimitMs{kPrepareLimit / GST_MSECOND};

// playbin's flags: sound with its own volume; pictures only where they go to our own sink, so that
// nothing ever opens a window of its own.
constexpr guint kPlayFlagVideo = 0x1;
constexpr guint kPlayFlagAudio = 0x2;
constexpr guint kPlayFlagSoftVolume = 0x10;

constexpr GstSeekFlags kSeekFlags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);

bool HoldsContent(const std::string& path, MediaContent content) {
    if (content == MediaContent::Any) return true;
    std::ifstream file(path, std::ios::binary);
    char head[12] = {};
    file.read(head, sizeof head);
    const std::string_view bytes(head, static_cast<std::size_t>(file.gcount()));
    if (content == MediaContent::Midi) return bytes.starts_with("MThd");
    return bytes.size() == sizeof head && bytes.starts_with("RIFF") && bytes.substr(8) == "WAVE";
}

// True when one of the elements is made by one of the factories; frees the iterator.
bool HoldsElementOf(GstIterator* elements, std::initializer_list<std::string_view> factories) {
    GValue found = G_VALUE_INIT;
    const bool holds = gst_iterator_find_custom(
        elements,
        [](gconstpointer item, gconstpointer names) -> gint {
            GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(static_cast<const GValue*>(item))));
            const std::string_view name = factory ? GST_OBJECT_NAME(factory) : "";
            for (std::string_view wanted : *static_cast<const std::initializer_list<std::string_view>*>(names))
                if (name == wanted) return 0;
            return 1;
        },
        &found, &factories);
    if (holds) g_value_unset(&found);
    gst_iterator_free(elements);
    return holds;
}

// True when the file's demuxer plays backward on a seek with a negative rate. Others refuse such a
// seek (WAVE) or take it and then play only part of the file, and little forward afterwards (MPEG
// system streams).
bool PlaysBackward(GstElement* playbin) {
    return HoldsElementOf(gst_bin_iterate_recurse(GST_BIN(playbin)), {"avidemux", "qtdemux"});
}

// The sink named by the environment, parsed as a pipeline description and nothing else; the
// system's audio output otherwise. Floating reference, or nullptr when it cannot be made.
GstElement* MakeAudioSink() {
    const char* description = std::getenv(kAudioSinkVariable);
    if (!description || !*description) return gst_element_factory_make("autoaudiosink", nullptr);
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description, TRUE, &error);
    if (error) {
        g_error_free(error);
        if (sink) gst_object_unref(gst_object_ref_sink(sink));
        return nullptr;
    }
    return sink;
}

}  // namespace

struct MediaPlayer::Pipeline {
    std::unique_ptr<VideoSink> video;  // content Any only; outlives the playbin's streaming
    GstElement* playbin = nullptr;
    GstElement* systemSink = nullptr;  // the system's audio output, when no other sink was named
    std::string uri;
    bool playRequested = false;
    MediaDirection direction = MediaDirection::Forward;
    std::optional<bool> playsBackward;  // known once prepared
    // Set from GStreamer's threads.
    std::atomic<bool> ended{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> prepared{false};
    std::atomic<bool> prepareFailed{false};
    std::atomic<bool> settlePosted{false};
    // The opening thread's: the end of the preparation is told there, through this object.
    QObject notifier;
    bool limitPassed = false;
    bool limitTimed = false;
    std::function<void()> onSettled;
    // The loop's re-queue runs on a streaming thread; shutting down while it is under way would
    // deadlock in playbin, so the two take turns and no re-queue starts once closing.
    std::mutex requeue;
    bool closing = false;

    ~Pipeline() {
        if (!playbin) return;
        {
            const std::lock_guard<std::mutex> lock(requeue);
            closing = true;
        }
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
        if (systemSink) gst_object_unref(systemSink);
    }

    // The system's output stands in a sink that discards everything when no device or sound server
    // could be opened; it chooses once the sound reaches it.
    bool SoundGoesNowhere() const {
        return systemSink && HoldsElementOf(gst_bin_iterate_elements(GST_BIN(systemSink)), {"fakesink", "fakeaudiosink"});
    }

    // Every message is looked at where it is posted, so the mode is current without a main loop.
    static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS: self->ended = true; break;
        case GST_MESSAGE_ERROR:
            self->failed = true;
            if (!self->prepared) {
                self->prepareFailed = true;
                self->PostSettled();
            }
            break;
        // The first one ends the preparation; later ones follow seeks and stops.
        case GST_MESSAGE_ASYNC_DONE:
            if (!self->prepareFailed) self->prepared = true;
            self->PostSettled();
            break;
        default: break;
        }
        return GST_BUS_DROP;
    }

    // Any thread: the opening thread hears of it once.
    void PostSettled() {
        if (!settlePosted.exchange(true)) QMetaObject::invokeMethod(&notifier, [this] { NoteSettled(); }, Qt::QueuedConnection);
    }

    void NoteSettled() {
        if (onSettled && Readiness() != MediaReadiness::Preparing) std::exchange(onSettled, {})();
    }

    MediaReadiness Readiness() const {
        if (prepareFailed) return MediaReadiness::Failed;
        return prepared || limitPassed ? MediaReadiness::Ready : MediaReadiness::Preparing;
    }

    bool FinishPreparing() {
        if (Readiness() == MediaReadiness::Preparing) {
            const GstStateChangeReturn result = gst_element_get_state(playbin, nullptr, nullptr, kPrepareLimit);
            if (result == GST_STATE_CHANGE_FAILURE) prepareFailed = true;
            if (result == GST_STATE_CHANGE_ASYNC) limitPassed = true;
            if (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL) prepared = !prepareFailed;
        }
        return Readiness() == MediaReadiness::Ready;
    }

    // The MIDI synthesiser is plugged in by playbin; it needs the sound font before it starts.
    static void OnElementSetup(GstElement*, GstElement* element, gpointer) {
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && std::string_view(GST_OBJECT_NAME(factory)) == "fluiddec")
            g_object_set(element, "soundfont", kMidiSoundFont, nullptr);
    }

    // Queuing the same file again just before the end loops without a gap.
    static void OnAboutToFinish(GstElement* element, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        const std::lock_guard<std::mutex> lock(self->requeue);
        if (!self->closing) g_object_set(element, "uri", self->uri.c_str(), nullptr);
    }

    // Turns the direction of play at the current position: backward down to the start, or forward
    // up to the end. A format that cannot play backward plays forward from the start.
    void Turn(MediaDirection to) {
        ended = false;
        gint64 position = -1;
        if (!gst_element_query_position(playbin, GST_FORMAT_TIME, &position)) position = -1;
        if (to == MediaDirection::Reverse && !playsBackward) playsBackward = PlaysBackward(playbin);
        if (to == MediaDirection::Reverse && *playsBackward &&
            gst_element_seek(playbin, -1.0, GST_FORMAT_TIME, kSeekFlags, GST_SEEK_TYPE_SET, 0,
                             position < 0 ? GST_SEEK_TYPE_NONE : GST_SEEK_TYPE_SET, position)) {
            direction = MediaDirection::Reverse;
            return;
        }
        const gint64 from = to == MediaDirection::Reverse || position < 0 ? 0 : position;
        gst_element_seek(playbin, 1.0, GST_FORMAT_TIME, kSeekFlags, GST_SEEK_TYPE_SET, from, GST_SEEK_TYPE_NONE, -1);
        direction = MediaDirection::Forward;
    }
};

std::unique_ptr<MediaPlayer> MediaPlayer::Open(const std::string& path, MediaContent content, MediaRepeat repeat) {
    std::unique_ptr<MediaPlayer> player = Begin(path, content, repeat);
    if (!player || !player->pipeline_->FinishPreparing() || player->pipeline_->failed) return nullptr;
    return player;
}

std::unique_ptr<MediaPlayer> MediaPlayer::Begin(const std::string& path, MediaContent content, MediaRepeat repeat) {
    if (!gst_init_check(nullptr, nullptr, nullptr) || !HoldsContent(path, content)) return nullptr;
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        g_clear_error(&error);
        return nullptr;
    }
    auto pipeline = std::make_unique<Pipeline>();
    pipeline->uri = uri;
    g_free(uri);

    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return nullptr;
    pipeline->playbin = GST_ELEMENT(gst_object_ref_sink(playbin));
    GstElement* sink = MakeAudioSink();
    if (!sink) return nullptr;
    GstElementFactory* sinkFactory = gst_element_get_factory(sink);
    if (sinkFactory && std::string_view(GST_OBJECT_NAME(sinkFactory)) == "autoaudiosink")
        pipeline->systemSink = GST_ELEMENT(gst_object_ref(sink));
    guint flags = kPlayFlagAudio | kPlayFlagSoftVolume;
    if (content == MediaContent::Any) {
        pipeline->video = std::make_unique<VideoSink>();
        if (GstElement* videoSink = pipeline->video->Element()) {
            g_object_set(playbin, "video-sink", videoSink, nullptr);
            flags |= kPlayFlagVideo;
        }
    }
    g_object_set(playbin, "uri", pipeline->uri.c_str(), "audio-sink", sink, "flags", flags, nullptr);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(Pipeline::OnElementSetup), nullptr);
    if (repeat == MediaRepeat::Loop)
        g_signal_connect(playbin, "about-to-finish", G_CALLBACK(Pipeline::OnAboutToFinish), pipeline.get());
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, Pipeline::OnBusMessage, pipeline.get(), nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return nullptr;
    return std::unique_ptr<MediaPlayer>(new MediaPlayer(std::move(pipeline)));
}

MediaPlayer::MediaPlayer(std::unique_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::Play(MediaDirection direction, MediaView view) {
    // Pictures that come later show as soon as they come.
    if (pipeline_->video) {
        pipeline_->video->SetFullScreen(view == MediaView::FullScreen);
        pipeline_->video->Reveal();
    }
    if (direction != pipeline_->direction) {
        pipeline_->FinishPreparing();
        pipeline_->Turn(direction);
    }
    pipeline_->playRequested = true;
    gst_element_set_state(pipeline_->playbin, GST_STATE_PLAYING);
}

void MediaPlayer::Stop() {
    pipeline_->playRequested = false;
    // Returns once the output has halted, as a stop command does.
    gst_element_set_state(pipeline_->playbin, GST_STATE_PAUSED);
    gst_element_get_state(pipeline_->playbin, nullptr, nullptr, kPrepareLimit);
}

void MediaPlayer::SeekToStart() {
    Stop();
    gst_element_seek_simple(pipeline_->playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    pipeline_->direction = MediaDirection::Forward;
    pipeline_->ended = false;
}

MediaMode MediaPlayer::Mode() const {
    const bool playing = pipeline_->playRequested && !pipeline_->ended && !pipeline_->failed;
    return playing ? MediaMode::Playing : MediaMode::Stopped;
}

bool MediaPlayer::SoundGoesNowhere() const { return pipeline_->SoundGoesNowhere(); }

MediaReadiness MediaPlayer::Readiness() const { return pipeline_->Readiness(); }

void MediaPlayer::WhenSettled(std::function<void()> settled) {
    if (Readiness() != MediaReadiness::Preparing) {
        settled();
        return;
    }
    pipeline_->onSettled = std::move(settled);
    if (std::exchange(pipeline_->limitTimed, true)) return;
    Pipeline* pipeline = pipeline_.get();
    QTimer::singleShot(kPrepareLimitMs, &pipeline->notifier, [pipeline] {
        pipeline->limitPassed = true;
        pipeline->NoteSettled();
    });
}

bool MediaPlayer::HasVideo() const {
    pipeline_->FinishPreparing();
    gint streams = 0;
    if (pipeline_->video) g_object_get(pipeline_->playbin, "n-video", &streams, nullptr);
    return streams > 0;
}

void MediaPlayer::SetVideoWindow(QWidget* window) {
    if (HasVideo()) pipeline_->video->SetWindow(window);
}

QRect MediaPlayer::VideoDestination() const { return HasVideo() ? pipeline_->video->Destination() : QRect(); }

void MediaPlayer::SetVideoDestination(const QRect& destination) {
    if (HasVideo()) pipeline_->video->SetDestination(destination);
}

}  // namespace platform
