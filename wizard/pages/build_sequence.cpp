#include "wizard/pages/build_sequence.h"

#include "platform/files/file_names.h"
#include "platform/files/path_checks.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "saverlib/text_routines.h"
#include "wizard/core/build_folders.h"
#include "wizard/core/build_settings.h"
#include "wizard/core/installer_files.h"
#include "wizard/core/name_checks.h"
#include "wizard/core/package_files.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/project_record_file.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/setup_list.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/status_win.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTime>
#include <filesystem>

namespace wizard {

namespace {

constexpr const char* kStubFile = "xcdsfx32.bin";
// The floppy set's place in the texts; the packer writes onto whichever removable medium is in.
constexpr const char* kFloppyDrive = "a:\\";

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

class PackageBuild {
public:
    explicit PackageBuild(PagesContext& context)
        : context_(context), wizard_(context.wizard), build_(context.wizard.build), page_(context.forms.Get<Form2>()) {}

    void Run() {
        if (!page_ || build_.Building) return;
        kind_ = static_cast<DestinationKind>(page_->DestList->ListIndex());
        // Locked before anything can hand out events.
        build_.Building = -1;
        build_.CancelBuild = 0;
        LockPage(true);
        if (!Check()) {
            build_.Building = 0;
            LockPage(false);
            return;
        }
        Build();
    }

private:
    bool Floppy() const { return kind_ == DestinationKind::Floppy; }
    // Made in a staging folder and packed into an installer.
    bool Packed() const { return kind_ == DestinationKind::SelfExtracting || kind_ == DestinationKind::Zip || Floppy(); }
    bool Images() const { return wizard_.settings.ImagesOnly != 0; }

    void LockPage(bool locked) {
        if (!page_) return;
        for (QWidget* control : std::initializer_list<QWidget*>{page_->Command1, page_->Command4, page_->BrowseBtn, page_->DestList})
            control->setEnabled(!locked);
    }

    void Pump() const { QCoreApplication::processEvents(); }

    // Steps up to the first copy: refusals, the settings written, the files gathered and checked,
    // the destination confirmed. Nothing is touched before the refusals.
    bool Check() {
        const PageSettingsState& settings = wizard_.settings;
        if (settings.FlashMode == 0 && build_.ImageCount == 0) {
            platform::ShowMessage("Selected Image folder does not contain any image files.");
            return false;
        }
        if (Floppy() && !TakeFloppyFileName()) return false;
        FixDestination();
        if (const std::string refusal = BuildFolderRefusal(packageFolder_, wizard_); !refusal.empty()) {
            platform::ShowMessage(refusal);
            return false;
        }
        if (const std::string failed = WriteBuildSettings(wizard_, [this] { Pump(); }); !failed.empty()) {
            platform::ShowMessage("Error while writing profile string to " + failed);
            return false;
        }
        if (!Images() && !SaveProjectRecord(wizard_.startup.Project, wizard_.startup.HomeDir + saver::LCase(kSaverName) + ".lir")) {
            platform::ShowMessage("The project could not be saved in " + wizard_.startup.HomeDir);
            return false;
        }
        std::vector<std::string> problems;
        files_ = GatherPackageFiles(wizard_, kind_ == DestinationKind::Cd, problems);
        if (Packed() && !FileBytesKnown(wizard_.startup.WizardDir + kStubFile))
            problems.push_back("Missing: " + wizard_.startup.WizardDir + kStubFile);
        if (!problems.empty()) {
            platform::ShowMessage(PackageProblemsText(problems));
            return false;
        }
        if (Packed()) {
            const std::string path = build_.DestDir + build_.OutputFileName;
            // Asked only: the packer replaces the old file once the new one is whole. A floppy set
            // goes onto the disks and replaces nothing in the build folder.
            if (!Floppy() && std::filesystem::exists(path) &&
                platform::ShowMessage("Do you want to replace the existing " + path + " ?", platform::MessageButtons::YesNo,
                                      platform::MessageIcon::Question, "Confirmation") != platform::MessageResult::Yes)
                return false;
        } else if (!PrepareOutputFolder(packageFolder_, files_.Targets())) {
            return false;
        }
        return MakeStaging();
    }

    // The floppy set's installer name from the page: ".exe" added to a name without a dot, any
    // other extension refused. It names the file on each medium, so it must be a bare name.
    bool TakeFloppyFileName() {
        std::string name = page_->Text2->text().toStdString();
        if (name.find('.') == std::string::npos) name += ".exe";
        if (saver::UCase(name.substr(name.size() - std::min<std::size_t>(name.size(), 4))) != ".EXE") {
            platform::ShowMessage("File Name Extention must be EXE");
            return false;
        }
        if (name.size() == 4 || !platform::IsBareName(name)) {
            platform::ShowMessage("The file name " + name + " cannot name a file on the disk.");
            return false;
        }
        build_.OutputFileName = name;
        return true;
    }

    static bool FileBytesKnown(const std::string& path) { return std::filesystem::is_regular_file(path); }

    void FixDestination() {
        const std::string listText = page_->DestList->List(static_cast<int>(kind_)).toStdString();
        if (kind_ == DestinationKind::Directory || kind_ == DestinationKind::Cd) {
            const std::string shown = page_->Label13->Caption().toStdString();
            page_->Label14->SetCaption(Text((kind_ == DestinationKind::Cd ? std::string("CD Image") : listText) + ": " + shown));
            packageFolder_ = kind_ == DestinationKind::Cd ? WithSeparator(shown) : WithSeparator(shown) + kSaverName + "/";
            build_.DestDir = packageFolder_;
        } else {
            page_->Label14->SetCaption(Floppy() ? Text(listText + ": " + PackageShown())
                                                : Text(listText + ": ") + page_->Label13->Caption());
            build_.DestDir = WithSeparator(build_.BuildDir);
            packageFolder_ = build_.DestDir;
        }
    }

    bool MakeStaging() {
        const std::string parent = Packed() ? build_.DestDir
                                            : std::filesystem::path(platform::WithoutTrailingSeparator(packageFolder_)).parent_path().string();
        staging_ = MakeStagingFolder(parent, QTime::currentTime().second());
        if (staging_.empty()) {
            platform::ShowMessage("Can not access " + parent);
            return false;
        }
        build_.BuildDir = staging_;
        build_.BuildFreeBytes = GetDriveFreeBytes(staging_);
        const std::int64_t needed = files_.Bytes();
        // A removable medium too must hold the whole package: it is packed or moved from this folder.
        if (build_.BuildFreeBytes >= 0 && needed > build_.BuildFreeBytes) {
            platform::ShowMessage(NoRoomText(platform::WithoutTrailingSeparator(parent), needed, build_.BuildFreeBytes));
            RemoveStaging();
            return false;
        }
        return true;
    }

    void RemoveStaging() {
        if (!staging_.empty()) RemoveStagingFolder(staging_);
        staging_.clear();
        build_.BuildDir = platform::WithoutTrailingSeparator(build_.DestDir);
    }

    void ShowBuildingPage() {
        if (!page_) return;
        page_->Label6->setFont(platform::FormFont());
        page_->Label6->SetCaption("Destination Selected:");
        page_->dr1->hide();
        page_->Label13->hide();
        page_->Label19->hide();  // Label10 takes its place
        page_->BrowseBtn->hide();
        page_->Label14->show();
        page_->Label10->show();
        page_->setWindowTitle(Images() ? "Preparing files for distribution ..." : "Creating Screen Saver ...");
    }

    void Build() {
        ShowBuildingPage();
        status_ = context_.forms.Show<StatusWin>(context_);
        total_ = static_cast<std::int16_t>(files_.Count() + 1);
        if (status_) {
            status_->SetOpensDestination(!Floppy());
            status_->SetFileTotal(files_.Count());
            status_->ShowBuildProgress(total_, 0);
        }
        build_.CurFile = 0;
        build_.CurDisk = 1;
        const BuildTarget target{[this] { Pump(); }, [this](std::int16_t current) {
                                     if (status_) status_->ShowBuildProgress(0, current);
                                 }};
        const bool copied = (Images() || (CopySupportFiles(wizard_, files_, target) && WriteList())) &&
                            CopyImageFiles(wizard_, files_, target) && CopySoundFiles(wizard_, files_, target) &&
                            CopyAutorunFiles(wizard_, files_, target);
        if (!copied) return CancelStop();
        if (Floppy() && !(page_ && page_->FloppyPrompt())) return FloppyCancel();
        // The failure has been told; the page is not left in a build that cannot end.
        if (Packed() ? !Pack() : !PublishPackage(staging_, packageFolder_, files_.Targets())) return CancelStop();
        if (!Packed()) build_.BuildDir = packageFolder_;
        Complete();
    }

    bool WriteList() {
        if (WriteSetupList(build_.BuildDir, wizard_.startup.Project, wizard_.settings.IntUpdateFlag, build_.SetupFileNumber))
            return true;
        const std::string& name = wizard_.startup.Project.SaverName;
        // A failed write has said so; a name that cannot be a section is told here.
        if (!IsValidSaverName(name) || TrimBlanks(name) != name)
            platform::ShowMessage("The saver's name \"" + name +
                                  "\" cannot name its program group; please change it on the texts page.");
        build_.CancelBuild = -1;
        return false;
    }

    bool Pack() {
        const std::string base = Base();
        const std::string stub = wizard_.startup.WizardDir + kStubFile;
        if (status_) {
            status_->Label10->SetCaption(Floppy()                        ? "Creating floppy disk(s):"
                                         : kind_ == DestinationKind::Zip ? "Creating ZIP File:"
                                                                         : "Creating Self-extracting EXE File:");
            status_->Label11->SetCaption(Text(PackageShown()));
            status_->CentreLabel(status_->Label10);
            status_->CentreLabel(status_->Label11);
        }
        const ZipFolderSettings settings{wizard_.startup.Project, wizard_.settings.ImagesOnly, wizard_.startup.WizardDir,
                                         Floppy(), page_ ? page_->Text1->text().toStdString() : std::string()};
        ZipPacker installer;
        installer.SetBeforeEachEntry([this] {
            Pump();
            return build_.CancelBuild != -1;
        });
        if (!ZipFolder(installer, settings, build_.BuildDir, "*.*", Floppy() ? std::string("a:/") : build_.DestDir, base, stub,
                       kSelfExtractor))
            return false;
        RemoveStaging();
        if (kind_ != DestinationKind::Zip) return true;
        ZipPacker zip;
        return ZipFolder(zip, settings, build_.DestDir, base + ".exe", build_.DestDir, base, stub, kPlainZip);
    }

    std::string Base() const { return build_.OutputFileName.substr(0, build_.OutputFileName.size() - 4); }

    // Where the package is, as the pages name it. The set's installer is written as base & ".exe",
    // whatever the case of the extension typed, and is named so.
    std::string PackageShown() const {
        return Floppy() ? kFloppyDrive + Base() + ".exe" : build_.DestDir + build_.OutputFileName;
    }

    // Cancel at the floppy prompt: back to the welcome page; the staged files stay for a later look.
    void FloppyCancel() {
        build_.Building = 0;
        LockPage(false);
        build_.CancelBuild = -1;
        context_.forms.Unload(FormId::StatusWin);
        ShowWelcomePage(context_);
        context_.forms.Unload(FormId::SelDir);
        context_.forms.Unload(FormId::Form2);
    }

    // A copy or the packing failed, or the user stopped: back to the welcome page, the staging
    // folder removed.
    void CancelStop() {
        RemoveStaging();
        build_.Building = 0;
        build_.CancelBuild = 0;
        context_.forms.Unload(FormId::StatusWin);
        ShowWelcomePage(context_);
        context_.forms.Unload(FormId::SelDir);
        context_.forms.Unload(FormId::Form2);
    }

    void Complete() {
        if (status_) status_->ShowBuildProgress(total_, total_);
        if (status_) ShowCompletionTexts();
        if (page_) {
            page_->Label5->SetCaption(QString::number(build_.DiskCount));
            page_->Command2->setEnabled(false);
            page_->Command4->setEnabled(false);
            page_->Command1->hide();
            page_->OKBtn->show();
        }
        if (status_) status_->OKButton->setEnabled(true);
        build_.Building = 0;
    }

    void ShowCompletionTexts() {
        StatusWin& s = *status_;
        s.setWindowTitle(Images() ? "File Copying Complete." : "Screen Saver Creation Complete");
        s.Label17->SetCaption("");
        s.Label10->SetCaption(Images() ? "File Copying Complete." : "Screen Saver Creation Complete.");
        const QString built = Text(Packed() ? PackageShown() : platform::WithoutTrailingSeparator(build_.BuildDir));
        s.Label11->setFont(platform::FormFont(8.25, !Floppy()));
        s.Label11->SetCaption(built);
        s.Label12->SetCaption("");
        const auto lines = [&](const char* a, const char* b, const char* c) {
            s.Label15->SetCaption(a);
            s.Label16->SetCaption(b);
            s.Label17->SetCaption(c);
        };
        if (Images()) {
            if (Packed() && !Floppy())
                lines("Extract the files to the screen saver installation", "directory or transfer them to your web site(for",
                      "updating images over Internet).");
            else
                lines("The files are ready for distribution. Copy the", "files to the screen saver installation directory",
                      "or to your web site(for updating images over Internet).");
            if (kind_ == DestinationKind::Cd || Floppy()) {
                s.Label11->SetCaption("");
                s.Label12->SetCaption("");
            }
        } else if (Floppy()) {
            s.Label11->SetCaption("To test the screen saver installation,");
            s.Label12->SetCaption(Text("run " + PackageShown() + " from the 1st floppy disk."));
            lines("", "", "");
        } else if (kind_ == DestinationKind::SelfExtracting) {
            lines("To test the screen saver before", "distribution, Run the above file.", "");
        } else if (kind_ == DestinationKind::Zip) {
            lines("To test the screen saver before distribution,", "unzip the above file and Run Setup.", "");
        } else if (kind_ == DestinationKind::Directory) {
            lines("The above directory contains all the files required for",
                  "screen saver distribution. To test the screen saver before",
                  "distribution, Run Setup from the above directory.");
        } else {
            lines("The above directory contains all the files required for",
                  "screen saver distribution. To create a screen saver CD, ",
                  "copy all the files from the above directory to a writable CD.");
        }
        int top = s.Label10->TopTwips() - 900;
        const int steps[] = {0, 300, 200, 400, 300, 300};
        platform::FormLabel* labels[] = {s.Label10, s.Label11, s.Label12, s.Label15, s.Label16, s.Label17};
        for (int i = 0; i < 6; ++i) {
            top += steps[i];
            labels[i]->move(labels[i]->x(), platform::TwipsToPixels(top));
            s.CentreLabel(labels[i]);
            labels[i]->show();
        }
        s.update();
    }

    PagesContext& context_;
    WizardContext& wizard_;
    BuildState& build_;
    QPointer<Form2> page_;
    QPointer<StatusWin> status_;
    DestinationKind kind_ = DestinationKind::SelfExtracting;
    PackageFiles files_;
    std::string packageFolder_;  // the Directory or CD package's folder, or where the packed files go
    std::string staging_;
    std::int16_t total_ = 1;
};

}  // namespace

void BuildPackage(PagesContext& context) { PackageBuild(context).Run(); }

bool RefuseCloseWhileBuilding(BuildState& build, QCloseEvent* event) {
    if (!build.Building) return false;
    build.CancelBuild = -1;
    event->ignore();
    return true;
}

}  // namespace wizard
