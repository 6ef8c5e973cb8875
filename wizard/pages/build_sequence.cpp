#include "wizard/pages/build_sequence.h"

#include "platform/files/file_names.h"
#include "platform/files/path_checks.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/text_routines.h"
#include "wizard/core/build_folders.h"
#include "wizard/core/build_settings.h"
#include "wizard/core/installer_files.h"
#include "wizard/core/name_checks.h"
#include "wizard/core/package_check.h"
#include "wizard/core/package_files.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/project_record_file.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/setup_list.h"
#include "wizard/pages/build_completion.h"
#include "wizard/core/installer_packing.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/status_win.h"
#include "wizard/pages/wizard_startup.h"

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
        // A browser left open would name another destination while this build runs.
        context_.forms.Unload(FormId::Form3);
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
        // An installer file mixes with nothing: its staging folder goes once it is packed.
        if (const std::string refusal = Packed() ? std::string() : BuildFolderRefusal(packageFolder_, wizard_);
            !refusal.empty()) {
            platform::ShowMessage(refusal);
            return false;
        }
        // Asked before the first write, so that a No leaves everything as it was; the packer
        // replaces an old file once the new one is whole.
        if (Packed() && !ReplacingPackedOutputsAllowed()) return false;
        if (const std::string failed = WriteBuildSettings(wizard_, [this] { Pump(); }); !failed.empty()) {
            platform::ShowMessage("Error while writing profile string to " + failed);
            return false;
        }
        if (!Images() && !SaveProjectRecord(wizard_.startup.Project, ProjectRecordPath(wizard_.startup))) {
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
        if (!Packed() && !PrepareOutputFolder(packageFolder_, files_.Targets())) return false;
        return MakeStaging();
    }

    bool ReplacingPackedOutputsAllowed() const {
        for (const std::string& name : PackedOutputs()) {
            const std::string path = build_.DestDir + name;
            if (std::filesystem::exists(path) &&
                platform::ShowMessage("Do you want to replace the existing " + path + " ?", platform::MessageButtons::YesNo,
                                      platform::MessageIcon::Question, "Confirmation") != platform::MessageResult::Yes)
                return false;
        }
        return true;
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

    // The page's one destination, taken once: nothing the build does later reads the page's.
    void FixDestination() {
        const std::string listText = page_->DestList->List(static_cast<int>(kind_)).toStdString();
        const std::string chosen = build_.BuildDir;
        if (!Packed()) {
            page_->Label14->SetCaption(Text((kind_ == DestinationKind::Cd ? std::string("CD Image") : listText) + ": " + chosen));
            packageFolder_ = kind_ == DestinationKind::Cd ? WithSeparator(chosen) : WithSeparator(chosen) + kSaverName + "/";
            build_.DestDir = packageFolder_;
        } else {
            build_.DestDir = WithSeparator(chosen);
            packageFolder_ = build_.DestDir;
            page_->Label14->SetCaption(Text(listText + ": " + PackageShown()));
        }
    }

    bool MakeStaging() {
        const std::string parent = Packed() ? build_.DestDir
                                            : std::filesystem::path(platform::WithoutTrailingSeparator(packageFolder_)).parent_path().string();
        // What earlier builds left when they were killed goes before this one adds its own.
        RemoveLeftovers(parent, {Base() + ".exe", Base() + ".zip"});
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

    void Build() {
        page_->ShowBuildingState();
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
        if (!copied || !Whole(MissingFromFolder(staging_, files_.Targets()), staging_)) return CancelStop();
        if (Floppy() && !(page_ && page_->FloppyPrompt())) return FloppyCancel();
        // The failure has been told; the page is not left in a build that cannot end.
        if (Packed() ? !Pack() : !PublishPackage(staging_, packageFolder_, files_.Targets())) return CancelStop();
        if (!Packed()) build_.BuildDir = packageFolder_;
        Complete();
    }

    // Says which files where lacks; true when none.
    static bool Whole(const std::vector<std::string>& missing, const std::string& where) {
        if (missing.empty()) return true;
        platform::ShowMessage(IncompletePackageText(where, missing));
        return false;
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
        InstallerPacking packing{settings, build_, wizard_.startup.WizardDir + kStubFile, Base(), [this] { Pump(); }, {}};
        if (Floppy())
            packing.diskProgress = [this](std::int32_t disk, std::int32_t disks) {
                build_.CurDisk = static_cast<std::int16_t>(disk);
                if (status_) status_->ShowDiskProgress(disk, disks);
            };
        if (!PackInstaller(packing, files_)) return false;
        RemoveStaging();
        if (!Floppy() && !Whole(MissingFromArchive(build_.DestDir + Base() + ".exe", files_.Targets()), build_.DestDir + Base() + ".exe"))
            return false;
        return kind_ != DestinationKind::Zip || PackZipFile(packing);
    }

    std::string Base() const { return build_.OutputFileName.substr(0, build_.OutputFileName.size() - 4); }

    // What a packed build writes into the destination folder: the installer, and for the ZIP kind
    // the archive beside it. A floppy set goes onto the disks and writes nothing there.
    std::vector<std::string> PackedOutputs() const {
        if (Floppy()) return {};
        if (kind_ == DestinationKind::Zip) return {Base() + ".zip", Base() + ".exe"};
        return {Base() + ".exe"};
    }

    // Where the package is, as the pages name it. The set's installer is written as base & ".exe",
    // whatever the case of the extension typed, and is named so.
    std::string PackageShown() const {
        return Floppy() ? kFloppyDrive + Base() + ".exe" : build_.DestDir + build_.OutputFileName;
    }

    // Cancel at the floppy prompt: back to the welcome page; nothing of the build stays.
    void FloppyCancel() {
        RemoveStaging();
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
        if (status_)
            ShowCompletionTexts(*status_, {kind_, Images(),
                                           Packed() ? PackageShown() : platform::WithoutTrailingSeparator(build_.BuildDir)});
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
