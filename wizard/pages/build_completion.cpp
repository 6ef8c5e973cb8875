/*
 * Fills the progress window after a build, choosing the caption and texts from the package kind
 * and from whether only images were built. Label10 and the caption say what completed, Label11 and
 * Label12 name the package or say how to test it, and Label15 to Label17 carry up to three lines
 * on what to do next. ShowCompletionLines is called last, once every label has its final text.
 */
#include "wizard/pages/build_completion.h"

#include "platform/forms/form_label.h"
#include "platform/forms/form_window.h"
#include "wizard/pages/status_win.h"

namespace wizard {

void ShowCompletionTexts(StatusWin& s, const BuiltPackage& built) {
    const bool floppy = built.kind == DestinationKind::Floppy;
    // Packed covers floppy, self-extracting and ZIP; Directory and CD are the unpacked kinds.
    const bool packed = floppy || built.kind == DestinationKind::SelfExtracting || built.kind == DestinationKind::Zip;
    s.setWindowTitle(built.imagesOnly ? "File Copying Complete." : "Screen Saver Creation Complete");
    s.Label17->SetCaption("");
    s.Label10->SetCaption(built.imagesOnly ? "File Copying Complete." : "Screen Saver Creation Complete.");
    // Label11 gets a different font for floppy sets, where it ends up cleared or holding an
    // instruction sentence instead of the package name.
    s.Label11->setFont(platform::FormFont(8.25, !floppy));
    s.Label11->SetCaption(QString::fromStdString(built.shown));
    s.Label12->SetCaption("");
    // Sets the three next-step labels in order; empty strings clear them.
    const auto lines = [&](const char* a, const char* b, const char* c) {
        s.Label15->SetCaption(a);
        s.Label16->SetCaption(b);
        s.Label17->SetCaption(c);
    };
    if (built.imagesOnly) {
        // Only a self-extracting or ZIP image package gets the extract text; floppy sets and
        // unpacked folders get the copy text.
        if (packed && !floppy)
            lines("Extract the files to the screen saver installation", "directory or transfer them to your web site(for",
                  "updating images over Internet).");
        else
            lines("The files are ready for distribution. Copy the", "files to the screen saver installation directory",
                  "or to your web site(for updating images over Internet).");
        // For CD and floppy image packages, both name lines are blanked.
        if (built.kind == DestinationKind::Cd || floppy) {
            s.Label11->SetCaption("");
            s.Label12->SetCaption("");
        }
    } else if (floppy) {
        s.Label11->SetCaption("To test the screen saver installation,");
        // For example, shown "a:\setup.exe" gives "run a:\setup.exe from the 1st floppy disk.".
        s.Label12->SetCaption(QString::fromStdString("run " + built.shown + " from the 1st floppy disk."));
        lines("", "", "");
    } else if (built.kind == DestinationKind::SelfExtracting) {
        lines("To test the screen saver before", "distribution, Run the above file.", "");
    } else if (built.kind == DestinationKind::Zip) {
        lines("To test the screen saver before distribution,", "unzip the above file and Run Setup.", "");
    } else if (built.kind == DestinationKind::Directory) {
        lines("The above directory contains all the files required for",
              "screen saver distribution. To test the screen saver before",
              "distribution, Run Setup from the above directory.");
    } else {
        // Any kind not tested above, CD included, gets the copy-to-CD text.
        lines("The above directory contains all the files required for",
              "screen saver distribution. To create a screen saver CD, ",
              "copy all the files from the above directory to a writable CD.");
    }
    s.ShowCompletionLines();
}

}  // namespace wizard
