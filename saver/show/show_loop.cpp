// The show itself: the first paint starts it, the display timer steps it.
#include "platform/desktop/pointer_display.h"
#include "platform/desktop/window_handle.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/message_box.h"
#include "platform/forms/rect_union.h"
#include "platform/forms/region_copy.h"
#include "platform/forms/twips.h"
#include "platform/media/media_commands.h"
#include "platform/runtime/clock.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/show/daily_wallpaper.h"
#include "saver/show/form1.h"
#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/transition_table.h"
#include "saver/show/transitions/transitions.h"
#include "saverlib/display_delay.h"
#include "saverlib/image_list.h"
#include "saverlib/sound_playback.h"
#include "saverlib/sound_sections.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace show {

namespace {

using namespace std::chrono_literals;

QString NameEnding(const std::string& name) { return QString::fromStdString(name).right(4).toUpper(); }

using saver::IsVideoName;

// An AVI clip is opened as soon as it is chosen, the others just before they play.
bool OpensWhenChosen(const std::string& name) { return NameEnding(name) == QLatin1String(".AVI"); }

// The image list comes without a message: it is built, or the folder can be read and holds a
// file to show. Only then is the first item chosen before the window is up.
bool ListBuildsQuietly(const saver::SaverContext& context) {
    if (context.images.Built != 0) return true;
    const std::optional<std::vector<std::string>> first = platform::ListVisibleFiles(context.settings.ImageDir, saver::IsImageFileName, 1);
    return first && !first->empty();
}

// The area of the window from image, whose top-left corner lies at origin.
void PaintFrom(QPainter& painter, const std::optional<platform::DirectPaint>& direct, const QImage& image, QPoint origin,
               const QRegion& area) {
    if (area.isEmpty() || (direct && platform::CopyRegionOnto(*direct, image, origin, area))) return;
    // Each area gets a clip of its own: under a rectangular clip the toolkit copies whole rows,
    // under the paint's clip of many areas it hands span after span to worker threads.
    for (const QRect& rect : area) {
        painter.setClipRect(rect);
        painter.drawImage(rect.topLeft(), image, rect.translated(-origin));
    }
}

// Types whose one picture keeps animating when the folder holds nothing else.
bool AnimatesOnItsOwn(std::int16_t type) { return effect::IsFloat(type) || effect::IsFlyingImages(type); }

}  // namespace

void Form1::paintEvent(QPaintEvent* event) {
    paintAsked_ = false;
    // Each pixel of the area once: the frame where it lies, the form elsewhere, black beyond both.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect frame = FrameArea();
    const QImage& form = transition_.FormSurface;
    const QRegion onFrame = event->region() & frame;
    const QRegion onForm = (event->region() - onFrame) & form.rect();
    const std::optional<platform::DirectPaint> direct = platform::DirectPaintOf(painter);
    // Where the frame still waits for copies, the window takes their pixels from their sources.
    const QRegion painted = direct ? pictures_.Picture2.PaintWithoutLooking(*direct, frame.topLeft(), onFrame) : QRegion();
    // Only a look at the frame makes its pending copies.
    if (const QRegion rest = onFrame - painted; !rest.isEmpty())
        PaintFrom(painter, direct, pictures_.Picture2.Image(), frame.topLeft(), rest);
    PaintFrom(painter, direct, form, QPoint(0, 0), onForm);
    for (const QRect& area : event->region() - onFrame - onForm) {
        painter.setClipRect(area);
        painter.fillRect(area, Qt::black);
    }
    RunShow();
}

QRect Form1::FrameArea() const {
    if (!pictures_.Picture2.Visible) return {};
    return {platform::TwipsToPixels(Picture2Left), platform::TwipsToPixels(Picture2Top), pictures_.Picture2.ScaleWidth(),
            pictures_.Picture2.ScaleHeight()};
}

QImage Form1::Frame() const {
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        painter.drawImage(0, 0, transition_.FormSurface);
        if (pictures_.Picture2.Visible)
            painter.drawImage(QPoint(platform::TwipsToPixels(Picture2Left), platform::TwipsToPixels(Picture2Top)),
                              pictures_.Picture2.Image());
        // A clip plays on a surface of its own laid over the form.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(this)) child->render(&painter, child->pos());
    }
    return frame;
}

void Form1::PresentFrame(const ChangedAreas& changed) {
    // Steps come faster than a screen refreshes; the frame is read when the paint comes. The first
    // frame after a quiet spell (the first picture) is asked for at once, and what changes before
    // an asked paint comes joins it. The refresh is counted on the clock the steps sleep by, so a
    // step that slept a refresh presents.
    constexpr std::chrono::milliseconds kRefresh{10};
    NoteChanges(changed);
    if (unshown_.empty()) return;
    const platform::EventScheduler::Milliseconds now = engine_.scheduler.Now();
    if (paintAsked_ || !presentedAt_ || now - *presentedAt_ >= kRefresh) return Present();
    // Otherwise the first step after the refresh asks for the paint, in the wake-up it came with:
    // a step that sleeps wakes up at most kStepDelayShortestSleep later, so the timer wakes the
    // loop only when no step came.
    if (!presentLate_.isActive()) presentLate_.start(*presentedAt_ + kRefresh - now + kStepDelayShortestSleep);
}

void Form1::Present() {
    presentLate_.stop();
    // A bound on the areas held while the asked paint does not come (a hidden window).
    constexpr std::size_t kMostWaiting = 4096;
    if (paintAsked_ && unshown_.size() < kMostWaiting) return;
    if (!paintAsked_) presentedAt_ = engine_.scheduler.Now();
    paintAsked_ = true;
    UpdateUnshown();
}

void Form1::UpdateUnshown() {
    if (!unshown_.empty()) update(platform::UnionOfRects(std::exchange(unshown_, {})));
}

bool Form1::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && paintAsked_) UpdateUnshown();
    return QWidget::event(event);
}

void Form1::NoteChanges(const ChangedAreas& changed) {
    const auto note = [this](const QRegion& area) { unshown_.insert(unshown_.end(), area.begin(), area.end()); };
    const QRect frame = FrameArea();
    if (frame != shownFrame_) {
        // Where the frame was, the form shows again; the rest of the form is as it was.
        note(QRegion(shownFrame_) + frame);
        shownFrame_ = frame;
    } else if (!frame.isEmpty()) {
        note(changed.frame.translated(frame.topLeft()));
    }
    note(changed.form);
}

void Form1::Step(const std::string& what) {
    if (observeStep) observeStep(what);
}

ShowGeometry Form1::Geometry() const {
    const std::int32_t width = platform::PixelsToTwips(this->width());
    const std::int32_t height = platform::PixelsToTwips(this->height());
    return {width, height, width, height};
}

void Form1::RunShow() {
    const saver::SettingsState& settings = engine_.saver.settings;
    if (UpdateChecked == 0) {
        UpdateChecked = -1;
        if (openUpdateWindow && WebUpdateDue(settings, platform::DateText(platform::CurrentClock().Now()))) {
            engine_.show.UpdateRunning = -1;
            openUpdateWindow();
            return;
        }
    }
    if (ShowPending != -1 || engine_.show.UpdateRunning == -1) return;
    ShowPending = 0;
    // Out of the paint: the show draws and waits, which a paint must not.
    engine_.scheduler.After(0ms, [this] { engine_.scheduler.Spawn(StartShow(), [this] { EndWhenQuit(); }); });
}

std::int16_t Form1::ChooseInType(std::int16_t& previousType) {
    saver::SettingsState& settings = engine_.saver.settings;
    previousType = transition_.LastEffectType;
    if (settings.SeOption == kRandomEffect) {
        transition_.LastEffectType = PickRandomEffect(engine_.saver);
        return transition_.LastEffectType;
    }
    return PickEffectVariant(engine_.saver.random, settings.SeOption);
}

void Form1::ChooseFirstItem() {
    const saver::SettingsState& settings = engine_.saver.settings;
    if (settings.FlashMode == -1 || settings.UseDemoImgs == -1 || engine_.saver.QuitFlag == -1 || !ListBuildsQuietly(engine_.saver))
        return;
    if (openUpdateWindow && WebUpdateDue(settings, platform::DateText(platform::CurrentClock().Now()))) return;
    FirstItem& first = firstItem_.emplace();
    std::int16_t previous = 0;
    first.type = ChooseInType(previous);
    saver::NextImage(engine_.saver, first.name);
    if (engine_.saver.QuitFlag != -1 && !IsVideoName(first.name))
        first.decode = StartEarlyDecode(engine_, Geometry(), settings.ImageDir + first.name, first.type, pictures_.Memories);
}

platform::Task Form1::ShowDemoStep(std::int16_t& type) {
    saver::SettingsState& settings = engine_.saver.settings;
    if (DemoStarted == 0) {
        DemoStarted = 1;
        settings.SeOption = effect::kRainDrops;
    } else {
        settings.SeOption = settings.SeOption > 1 ? static_cast<std::int16_t>(settings.SeOption - 1) : effect::kRainDrops;
    }
    const bool wasEnding = engine_.saver.QuitFlag == -1;
    co_await LoadShowImage(engine_, pictures_, Geometry(), "", settings.SeOption, [] {});
    if (engine_.saver.QuitFlag == -1 && !wasEnding) platform::ShowMessage("Can not load demo Image; Exiting ");
    type = settings.SeOption;
}

platform::Task Form1::NextItem(std::int16_t& type, std::string& name) {
    if (engine_.saver.settings.UseDemoImgs == -1) {
        co_await ShowDemoStep(type);
        co_return;
    }
    saver::SaverContext& context = engine_.saver;
    bool chosen = firstItem_.has_value();
    if (chosen) {
        type = firstItem_->type;
        name = firstItem_->name;
    }
    for (;;) {
        if (!std::exchange(chosen, false)) saver::NextImage(context, name);
        if (context.QuitFlag == -1) co_return;
        if (name.empty()) {
            ShowNothing();
            co_return;
        }
        bool loaded = false;
        co_await LoadItem(name, type, loaded);
        firstItem_.reset();
        if (loaded || context.QuitFlag == -1) co_return;
        saver::DropImage(context.images, name);
    }
}

platform::Task Form1::LoadItem(const std::string& name, std::int16_t type, bool& loaded) {
    Step("load " + name);
    loaded = true;
    engine_.show.IsVideo = IsVideoName(name) ? 1 : 0;
    if (engine_.show.IsVideo) {
        if (OpensWhenChosen(name)) co_await OpenClip(name, loaded);
        co_return;
    }
    std::shared_ptr<EarlyDecode> early;
    if (firstItem_) early = std::move(firstItem_->decode);
    co_await LoadShowImage(
        engine_, pictures_, Geometry(), engine_.saver.settings.ImageDir + name, type,
        [this] {
            const platform::EventScheduler::Hold hold(engine_.scheduler);
            QCoreApplication::processEvents();
        },
        std::move(early));
    loaded = !pictures_.Picture1.Picture().isNull();
}

void Form1::ShowNothing() {
    nothingToShow_ = true;
    Step("nothing to show");
    timers_.Timer3.SetEnabled(false);
    timers_.Timer12.SetEnabled(false);
    pictures_.Picture2.Visible = false;
    if (!transition_.FormSurface.isNull()) transition_.FormSurface.fill(Qt::black);
    update();
}

platform::Task Form1::OpenClip(const std::string& name, bool& opened) {
    return OpenVideoClip(video_, engine_.saver.settings.ImageDir + name, static_cast<std::int32_t>(platform::WindowHandle(this)), width(),
                         height(), opened);
}

platform::Task Form1::ShowPicture(std::int16_t type, const std::string& name) {
    if (engine_.show.IsVideo) {
        bool opened = true;
        if (!OpensWhenChosen(name)) co_await OpenClip(name, opened);
        if (engine_.saver.QuitFlag == -1) co_return;
        // Left out from now on; the watch finds it not open and goes on with the next item.
        if (!opened) {
            saver::DropImage(engine_.saver.images, name);
            co_return;
        }
        RetakePointer = -1;
        PlayVideoClip(video_, "");
        engine_.show.VideoDirection = 1;
        co_return;
    }
    // The animated types draw straight on the form, which covers the screen: its surface is made
    // before their steps are timed.
    SetFormSize(transition_, size());
    if (KindOfEffect(EffectTypeShown(type)) == EffectKind::Animated) DrawableForm(transition_);
    transition_.Flying.FlyingGrowthPercent = FlyingGrowthPercent;
    transition_.Flying.FlyingLevelDivisor = FlyingLevelDivisor;
    co_await PrepareEffect(scope_, type);
    pictures_.Picture2.SetSize(pictures_.Picture1.Width(), pictures_.Picture1.Height());
    pictures_.Picture3.SetSize(pictures_.Picture1.Width(), pictures_.Picture1.Height());
    RetakePointer = -1;
    Picture2Left = (platform::PixelsToTwips(width()) - pictures_.Picture2.Width()) / 2;
    Picture2Top = (platform::PixelsToTwips(height()) - pictures_.Picture2.Height()) / 2;
    Step("in " + std::to_string(type));
    co_await TransitionIn(scope_, type, name);
}

platform::Task Form1::StartShow() {
    saver::SaverContext& context = engine_.saver;
    saver::SettingsState& settings = context.settings;
    if (context.QuitFlag == -1) co_return;  // ended before its first picture
    // The projector plays instead of the pictures; its timer and the input watch do the rest.
    if (settings.FlashMode == -1) {
        flash_.StartFlashShow();
        co_return;
    }
    std::int16_t type = 0;
    std::string name, soundPath;
    std::int16_t soundLoops = 0;
    if (!firstItem_) {
        std::int16_t previous = 0;
        type = ChooseInType(previous);
    }
    co_await NextItem(type, name);
    if (context.QuitFlag == -1) co_return;
    if (settings.UseDemoImgs != -1 && !nothingToShow_) {
        saver::PrepareImageSound(context, name, soundPath);
        saver::ReadSoundFlag(context, settings.WindowsDir, name, soundLoops);
    }

    // Whatever the count was, it is now exactly -1: hidden.
    SavedCursorCount = static_cast<std::int16_t>(platform::ShowCursor(false) + 1);
    while (platform::ShowCursor(false) >= -1) {
    }
    while (platform::ShowCursor(true) < -1) {
    }
    if (nothingToShow_) co_return;

    co_await ShowPicture(type, name);
    Step("sound " + soundPath);
    saver::PlaySoundFile(context, soundPath, soundLoops);

    std::int32_t interval = settings.DelayOption;
    saver::SplitDelay(interval, timers_.Timer3.Tag);
    timers_.Timer3.SetInterval(std::chrono::milliseconds(interval));
    SwitchItemTimer();
}

platform::Task Form1::ShowNextImageTick() {
    saver::SaverContext& context = engine_.saver;
    saver::SettingsState& settings = context.settings;
    MakeDailyWallpaper(context);
    if (context.QuitFlag == -1) co_return;

    std::int32_t interval = static_cast<std::int32_t>(timers_.Timer3.Interval().count());
    const int elapsed = saver::DelayElapsed(TickDelayTotal, TickDelayStarted, interval, timers_.Timer3.Tag);
    timers_.Timer3.SetInterval(std::chrono::milliseconds(interval));
    if (elapsed == 0) co_return;
    if (AnimatesOnItsOwn(settings.SeOption) && context.images.ImageCount == 1 && settings.UseDemoImgs == 0) co_return;
    timers_.Timer3.SetEnabled(false);

    std::int16_t previous = 0;
    std::int16_t type = ChooseInType(previous);
    const std::int16_t outBase = settings.SeOption;
    std::string name;
    co_await NextItem(type, name);
    if (context.QuitFlag == -1 || nothingToShow_) co_return;

    std::string soundPath;
    const std::string& allImages = context.sound.AllImagesSound;
    if (!allImages.empty() && AllSoundLoopRead == 0) {
        AllSoundLoopRead = -1;
        saver::ReadSoundFlag(context, settings.WindowsDir, allImages, ImageSoundLoops);
    }
    if (allImages.empty()) saver::ReadSoundFlag(context, settings.WindowsDir, name, ImageSoundLoops);
    const bool soundPerItem = allImages.empty() || ImageSoundLoops == 0;
    if (soundPerItem) saver::PrepareImageSound(context, name, soundPath);

    const std::int16_t outType = ChooseOutType(context, outBase, timers_.Timer4.Enabled(), previous);
    Step("out " + std::to_string(outType));
    co_await TransitionOut(scope_, outType);
    if (context.QuitFlag == -1) co_return;

    if (soundPerItem) {
        Step("stop sound");
        saver::StopSoundFile(context, 0, -1);
    }
    pictures_.Picture2.Visible = false;
    co_await ShowPicture(type, name);
    if (context.QuitFlag == -1) co_return;
    if (soundPerItem) {
        Step("sound " + soundPath);
        saver::PlaySoundFile(context, soundPath, ImageSoundLoops);
    }
    SwitchItemTimer();
}

platform::Task Form1::ShowNextAfterVideo() {
    saver::SaverContext& context = engine_.saver;
    saver::SettingsState& settings = context.settings;
    std::int16_t previous = 0;
    std::int16_t type = ChooseInType(previous);
    std::string name;
    RetakePointer = -1;
    co_await NextItem(type, name);
    RetakePointer = -1;
    if (context.QuitFlag == -1 || nothingToShow_) co_return;
    update();

    // This step's own loop flag, read again for the item when its sound is to change.
    const std::string& allImages = context.sound.AllImagesSound;
    std::int16_t soundLoops = 0;
    saver::ReadSoundFlag(context, settings.WindowsDir, allImages.empty() ? name : allImages, soundLoops);
    std::string soundPath;
    if (allImages.empty() || soundLoops == 0) {
        Step("stop sound");
        saver::StopSoundFile(context, 0, -1);
        saver::PrepareImageSound(context, name, soundPath);
        saver::ReadSoundFlag(context, settings.WindowsDir, name, soundLoops);
    }
    co_await ShowPicture(type, name);
    RetakePointer = -1;
    if (allImages.empty() || soundLoops == 0) {
        Step("sound " + soundPath);
        saver::PlaySoundFile(context, soundPath, soundLoops);
    }
    SwitchItemTimer();
}

void Form1::SwitchItemTimer() {
    const bool video = engine_.show.IsVideo == 1;
    timers_.Timer12.SetEnabled(video);
    timers_.Timer3.SetEnabled(!video);
}

platform::Task Form1::SoundLoopTick() {
    const auto& soundSlots = engine_.saver.sound.SoundSlotState;
    const char* alias = soundSlots[0] == saver::kSlotPlaying ? "mdev_1" : soundSlots[1] == saver::kSlotPlaying ? "mdev_2" : nullptr;
    if (!alias) co_return;
    std::string reply;
    platform::SendMediaCommand(std::string("status ") + alias + " mode", reply, 255);
    if (reply.rfind("stopped", 0) == 0) {
        platform::SendMediaCommand(std::string("seek ") + alias + " to start");
        platform::SendMediaCommand(std::string("play ") + alias);
    }
}

}  // namespace show
