#pragma once
// The file selected on the image-folder page when a side dialog opens: the dialog keeps it, so a
// later click on the page never moves the dialog's choices to another file.
#include <string>

namespace wizard {

struct PageImage {
    std::string folder;  // the page's folder, with or without its trailing separator
    std::string name;    // the file name as the page lists it; empty when none is selected

    std::string Path() const;
    bool IsVideo() const;    // an AVI, MOV or MPG clip
    bool IsPicture() const;  // a BMP, JPEG or GIF picture
    bool IsProjector() const;  // an EXE projector program
};

// One message naming the files whose keys could not be stored; true when there is none.
bool StoredOrSay(bool saverFileWritten, bool wizardFileWritten, const std::string& saverFile, const std::string& wizardFile);

}  // namespace wizard
