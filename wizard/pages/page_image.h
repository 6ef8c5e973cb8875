#pragma once
// The file selected on the image-folder page when a side dialog opens: the dialog keeps it, so a
// later click on the page never moves the dialog's choices to another file.
#include "wizard/core/settings_key_names.h"

#include <string>

namespace wizard {

struct PageImage {
    std::string folder;  // the page's folder, with or without its trailing separator
    std::string name;    // the file name as the page lists it; empty when none is selected

    std::string Path() const;
    bool IsVideo() const;    // an AVI, MOV or MPG clip
    bool IsPicture() const;  // a BMP, JPEG or GIF picture
    bool IsProjector() const;  // an EXE projector program
    // The name can be the key of the file's own texts and sounds: it fits a settings key and no
    // other media file's keys of that use are its keys (NamesUnfitForKeys). Otherwise the keys
    // under its name are another file's, and the Say form also shows a message naming the file.
    bool NameFitsKeys(KeyUse use) const;
    bool NameFitsKeysOrSay(KeyUse use) const;
};

}  // namespace wizard
