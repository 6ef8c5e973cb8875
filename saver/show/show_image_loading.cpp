#include "saver/show/show_image_loading.h"

#include "platform/forms/message_box.h"
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/effect_types.h"
#include "saverlib/picture_fitting.h"
#include "saverlib/preview_picture.h"

namespace show {

namespace {

using platform::PictureBox;

// Flying Images and the zooms build their own frames from the picture as loaded.
bool BuildsOwnFrames(std::int16_t type) { return effect::IsFlyingImages(type) || effect::IsZoom(type); }

void SetSize(PictureBox& box, saver::FittedSize size) { box.SetSize(size.width, size.height); }

class ShowImageFitting {
public:
    ShowImageFitting(Engine& engine, ShowPictures& pictures, const ShowGeometry& geometry,
                     const std::function<void()>& pumpEvents)
        : engine_(engine), picture1_(pictures.Picture1), temp_(pictures.PictTemp), geometry_(geometry),
          pumpEvents_(pumpEvents) {}

    // False when the show ended meanwhile and nothing more is to be done.
    bool Fit(std::int16_t type) {
        if (effect::IsFloat(type)) return FitFloating(type == effect::kFloat ? 0.5 : 0.25);
        if (BuildsOwnFrames(type)) return true;
        if (engine_.saver.QuitFlag == -1) return false;
        if (picture1_.Width() > geometry_.screenWidth || picture1_.Height() > geometry_.screenHeight) return Reduce();
        if (picture1_.Width() < geometry_.screenWidth && picture1_.Height() < geometry_.screenHeight &&
            engine_.saver.settings.EnlargeImage == 1)
            Enlarge();
        return true;
    }

private:
    // A floating picture takes at most the fraction f of the screen in each direction.
    bool FitFloating(double f) {
        if (geometry_.screenWidth * f >= picture1_.Width() && geometry_.screenHeight * f >= picture1_.Height())
            return true;
        std::int32_t boxW = platform::NearestLong(geometry_.formScaleWidth * f);
        std::int32_t boxH = platform::NearestLong(geometry_.formScaleHeight * f);
        std::int32_t w = picture1_.Width();
        std::int32_t h = picture1_.Height();
        const saver::FittedSize size = saver::FitToBox(boxW, boxH, w, h);
        temp_.SetPicture(picture1_.Picture());
        SetSize(picture1_, size);
        saver::DrawPreviewPicture(temp_.Picture(), picture1_);
        return PumpEvents();
    }

    // A picture larger than the screen is shrunk to it. The scratch box takes the loaded picture
    // rather than decoding the file a second time: the same pixels at half the cost.
    bool Reduce() {
        temp_.SetPicture(picture1_.Picture());
        std::int32_t boxW = geometry_.screenWidth;
        std::int32_t boxH = geometry_.screenHeight;
        std::int32_t w = temp_.Width();
        std::int32_t h = temp_.Height();
        SetSize(picture1_, saver::FitToBox(boxW, boxH, w, h));
        picture1_.PaintPicture(temp_.Picture(), 0, 0, picture1_.ScaleWidth(), picture1_.ScaleHeight());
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

}  // namespace

void LoadShowImage(Engine& engine, ShowPictures& pictures, const ShowGeometry& geometry, const std::string& path,
                   std::int16_t type, const std::function<void()>& pumpEvents) {
    PictureBox& picture1 = pictures.Picture1;
    PictureBox& temp = pictures.PictTemp;
    picture1.Visible = false;
    temp.Visible = false;
    picture1.SetPicture({});
    temp.SetPicture({});
    if (!picture1.LoadPicture(path)) {
        if (engine.saver.QuitFlag != -1) platform::ShowMessage("Can not display " + path);
        engine.saver.QuitFlag = -1;
        return;
    }

    // An empty picture (demo mode) has nothing to fit.
    if (!picture1.Picture().isNull() && !ShowImageFitting(engine, pictures, geometry, pumpEvents).Fit(type)) return;

    // Palette displays: the frame keeps its contents.
    if (engine.show.ColorDepthBits <= 8) pictures.Picture2.AutoRedraw = true;
}

}  // namespace show
