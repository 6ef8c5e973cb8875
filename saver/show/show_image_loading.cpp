#include "saver/show/show_image_loading.h"

#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/effect_types.h"
#include "saverlib/picture_fitting.h"
#include "saverlib/preview_picture.h"

#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace show {

namespace {

using platform::PictureBox;

// Flying Images and the zooms build their own frames from the picture as loaded.
bool BuildsOwnFrames(std::int16_t type) { return effect::IsFlyingImages(type) || effect::IsZoom(type); }

void SetSize(PictureBox& box, saver::FittedSize size) { box.SetSize(size.width, size.height); }

// The screen's box, the picture's size fitted into it: FitToBox in twips, rounded to pixels.
QSize FittedToScreen(const ShowGeometry& geometry, QSize picture) {
    std::int32_t boxW = geometry.screenWidth;
    std::int32_t boxH = geometry.screenHeight;
    std::int32_t w = platform::PixelsToTwips(picture.width());
    std::int32_t h = platform::PixelsToTwips(picture.height());
    const saver::FittedSize size = saver::FitToBox(boxW, boxH, w, h);
    return {platform::TwipsToPixels(size.width), platform::TwipsToPixels(size.height)};
}

bool LargerThanScreen(const ShowGeometry& geometry, QSize picture) {
    return platform::PixelsToTwips(picture.width()) > geometry.screenWidth ||
           platform::PixelsToTwips(picture.height()) > geometry.screenHeight;
}

// The share of the screen a floating picture takes at most in each direction.
double FloatShare(std::int16_t type) { return type == effect::kFloat ? 0.5 : 0.25; }

bool FloatsWhole(const ShowGeometry& geometry, double f, QSize picture) {
    return geometry.screenWidth * f >= platform::PixelsToTwips(picture.width()) &&
           geometry.screenHeight * f >= platform::PixelsToTwips(picture.height());
}

// The float box of a picture of fileSize pixels, in twips.
saver::FittedSize FloatBox(const ShowGeometry& geometry, double f, QSize fileSize) {
    std::int32_t boxW = platform::NearestLong(geometry.formScaleWidth * f);
    std::int32_t boxH = platform::NearestLong(geometry.formScaleHeight * f);
    std::int32_t w = platform::PixelsToTwips(fileSize.width());
    std::int32_t h = platform::PixelsToTwips(fileSize.height());
    return saver::FitToBox(boxW, boxH, w, h);
}

class ShowImageFitting {
public:
    ShowImageFitting(Engine& engine, ShowPictures& pictures, const ShowGeometry& geometry,
                     const std::function<void()>& pumpEvents)
        : engine_(engine), picture1_(pictures.Picture1), temp_(pictures.PictTemp), geometry_(geometry),
          pumpEvents_(pumpEvents) {}

    // fileSize is the picture's size in its file, which a larger picture was decoded down from.
    // False when the show ended meanwhile and nothing more is to be done.
    bool Fit(std::int16_t type, QSize fileSize) {
        if (effect::IsFloat(type)) return FitFloating(FloatShare(type), fileSize);
        if (BuildsOwnFrames(type)) return true;
        if (engine_.saver.QuitFlag == -1) return false;
        if (LargerThanScreen(geometry_, fileSize)) return Reduce(fileSize);
        if (picture1_.Width() < geometry_.screenWidth && picture1_.Height() < geometry_.screenHeight &&
            engine_.saver.settings.EnlargeImage == 1)
            Enlarge();
        return true;
    }

private:
    // A floating picture takes at most the fraction f of the screen in each direction. It was
    // decoded at the size of its box, which is fitted to the file's size.
    bool FitFloating(double f, QSize fileSize) {
        if (FloatsWhole(geometry_, f, fileSize)) return true;
        temp_.SetPicture(picture1_.Picture());
        SetSize(picture1_, FloatBox(geometry_, f, fileSize));
        saver::DrawPreviewPicture(temp_.Picture(), picture1_);
        return PumpEvents();
    }

    // A picture larger than the screen was decoded at the size that fits it: the box takes that
    // size (the same arithmetic in twips) and nothing is drawn again.
    bool Reduce(QSize fileSize) {
        const QSize fitted = FittedToScreen(geometry_, fileSize);
        picture1_.SetSize(platform::PixelsToTwips(fitted.width()), platform::PixelsToTwips(fitted.height()));
        return PumpEvents();
    }

    // A smaller picture fills the screen on its limiting side, when the user asked for it.
    void Enlarge() {
        temp_.SetPicture(picture1_.Picture());
        SetSize(picture1_, saver::FitToScreen(geometry_.screenWidth, geometry_.screenHeight, picture1_.Width(),
                                              picture1_.Height()));
        saver::DrawPreviewPicture(temp_.Picture(), picture1_);
    }

    bool PumpEvents() {
        pumpEvents_();
        return engine_.saver.QuitFlag != -1;
    }

    Engine& engine_;
    PictureBox& picture1_;
    PictureBox& temp_;
    const ShowGeometry& geometry_;
    const std::function<void()>& pumpEvents_;
};

struct Decode {
    std::optional<QImage> picture;
    QSize fileSize;
};

// The decode as work of its own, holding copies of all it reads. Made outside the coroutine: a
// lambda that copies the coroutine's parameters must not be built inside it.
// The show's memories are mapped there too, once: a frame is at most the screen's size.
std::function<void()> DecodeWork(const std::shared_ptr<Decode>& decode, const ShowState::PictureReader& read,
                                 const std::string& path, const ShowGeometry& geometry, std::int16_t type,
                                 const ShowMemories& memories) {
    return [decode, read, path, geometry, type, memories] {
        memories.Prepare({platform::TwipsToPixels(geometry.screenWidth), platform::TwipsToPixels(geometry.screenHeight)});
        // The types that build frames keep the picture's own size, but a JPEG of twice the screen
        // or more comes from its decoder reduced to no less than the screen: their frames are at
        // most the screen's size, and the whole picture would hold many times their memory.
        decode->picture = read(path, {.shownSize =
                                          [&](QSize size) {
                                              decode->fileSize = size;
                                              return ShowDecodeSize(geometry, type, size);
                                          },
                                      .decoderStepsOnly = BuildsOwnFrames(type)});
    };
}

bool SameGeometry(const ShowGeometry& a, const ShowGeometry& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.formScaleWidth == b.formScaleWidth &&
           a.formScaleHeight == b.formScaleHeight;
}

}  // namespace

class EarlyDecode {
public:
    EarlyDecode(std::string path, const ShowGeometry& geometry, std::int16_t type, ShowMemories memories)
        : path_(std::move(path)), geometry_(geometry), type_(type), memories_(std::move(memories)) {}

    bool Serves(const std::string& path, const ShowGeometry& geometry, std::int16_t type) const {
        return path == path_ && type == type_ && SameGeometry(geometry, geometry_);
    }

    // Detached like the scheduler's own work: ending the program never waits for it.
    void Start(const ShowState::PictureReader& read) {
        std::thread([work = DecodeWork(decode, read, path_, geometry_, type_, memories_), done = std::make_shared<std::promise<void>>(
                                                                                  std::move(done_))] {
            work();
            done->set_value();
        }).detach();
    }

    // Work for the scheduler's thread: waits for the decode to end.
    std::function<void()> Wait() const {
        return [ended = ended_] { ended.wait(); };
    }

    const std::shared_ptr<Decode> decode = std::make_shared<Decode>();

private:
    std::string path_;
    ShowGeometry geometry_;
    std::int16_t type_;
    ShowMemories memories_;
    std::promise<void> done_;
    std::shared_future<void> ended_ = done_.get_future().share();
};

std::shared_ptr<EarlyDecode> StartEarlyDecode(const Engine& engine, const ShowGeometry& geometry, const std::string& path,
                                              std::int16_t type, const ShowMemories& memories) {
    auto early = std::make_shared<EarlyDecode>(path, geometry, type, memories);
    early->Start(engine.show.readPicture);
    return early;
}

QSize ShowDecodeSize(const ShowGeometry& geometry, std::int16_t type, QSize fileSize) {
    if (effect::IsFloat(type)) {
        const double f = FloatShare(type);
        if (FloatsWhole(geometry, f, fileSize)) return fileSize;
        const saver::FittedSize box = FloatBox(geometry, f, fileSize);
        return {platform::TwipsToPixels(box.width), platform::TwipsToPixels(box.height)};
    }
    if (!LargerThanScreen(geometry, fileSize)) return fileSize;
    return FittedToScreen(geometry, fileSize);
}

platform::Task LoadShowImage(Engine& engine, ShowPictures& pictures, ShowGeometry geometry, std::string path,
                             std::int16_t type, std::function<void()> pumpEvents, std::shared_ptr<EarlyDecode> early) {
    PictureBox& picture1 = pictures.Picture1;
    PictureBox& temp = pictures.PictTemp;
    picture1.Visible = false;
    temp.Visible = false;
    picture1.SetPicture({});
    temp.SetPicture({});
    QSize fileSize;
    if (!path.empty()) {
        // Off the event loop: input and requests to end are answered however long the decode takes.
        std::shared_ptr<Decode> decode = std::make_shared<Decode>();
        std::function<void()> work;
        if (early && early->Serves(path, geometry, type)) {
            decode = early->decode;
            work = early->Wait();
        } else {
            work = DecodeWork(decode, engine.show.readPicture, path, geometry, type, pictures.Memories);
        }
        co_await engine.scheduler.Elsewhere(std::move(work));
        if (engine.saver.QuitFlag == -1) co_return;
        if (!decode->picture) {
            platform::ShowMessage("Can not display " + path);
            saver::EndShowOnFault(engine.saver);
            co_return;
        }
        picture1.SetPicture(*decode->picture);
        fileSize = decode->fileSize;
    }

    // An empty picture (demo mode) has nothing to fit.
    if (!picture1.Picture().isNull() && !ShowImageFitting(engine, pictures, geometry, pumpEvents).Fit(type, fileSize))
        co_return;

    // Palette displays: the frame keeps its contents.
    if (engine.show.ColorDepthBits <= 8) pictures.Picture2.AutoRedraw = true;
}

}  // namespace show
