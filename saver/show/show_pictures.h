#pragma once
// The picture boxes of the show window that load, fit and frame each picture.
#include "platform/forms/frame_memory.h"
#include "platform/forms/picture_box.h"

#include <QSize>
#include <memory>

namespace show {

inline constexpr QRgb kBlack = 0xFF000000;

// The memories the frame and the blank picture draw in for the whole show, mapped on the decode
// thread before the first transition draws: a fresh full-screen drawing would fault its pages in
// during a transition's first steps.
struct ShowMemories {
    void Prepare(QSize screen) const {
        frame->Prepare(screen);
        blank->Prepare(screen);
    }

    std::shared_ptr<platform::FrameMemory> frame = std::make_shared<platform::FrameMemory>();
    std::shared_ptr<platform::FrameMemory> blank = std::make_shared<platform::FrameMemory>();
};

struct ShowPictures {
    ShowPictures() {
        Picture2.UseFrameMemory(Memories.frame);
        Picture3.UseFrameMemory(Memories.blank);
    }

    ShowMemories Memories;
    // The newly loaded picture, fitted for the coming in-transition.
    platform::PictureBox Picture1{{.AutoSize = true, .AutoRedraw = true, .Visible = false}};
    // The visible frame, centred on the form.
    platform::PictureBox Picture2{{.AutoSize = true, .BackColor = kBlack}};
    // A blank buffer of the frame's size, the source of the out-transitions.
    platform::PictureBox Picture3{{.AutoRedraw = true, .Visible = false, .BackColor = kBlack}};
    // Scratch for scaled redraws.
    platform::PictureBox PictTemp{{.AutoSize = true, .AutoRedraw = true, .Visible = false}};
};

}  // namespace show
