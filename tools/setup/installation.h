#pragma once
// One saver's installation: which present files are whose, putting the planned files in place,
// and the install list that records what arrived.
#include "tools/setup/install_plan.h"
#include "tools/setup/install_record.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace setup {

class Installation {
public:
    // Takes of saver's earlier install list only what passes the uninstaller's checks, so a list
    // the setup did not write gives it nothing to claim.
    Installation(std::string saver, Targets targets);

    // The files already there that are not ours, each with what it is.
    std::vector<std::string> Conflicts(const std::vector<PlannedFile>& plan) const;

    // Puts every planned file in place; false, with the reason, on the first failure. The list
    // is written in either case, so that the uninstaller finds what did arrive.
    bool Place(const std::vector<PlannedFile>& plan, std::string& error);

    // A file the installation changed or made outside the plan, listed so it is removed too.
    void Made(const std::string& path);

    InstallRecord& Record() { return record_; }
    // Records what each file placed or made in this run holds now, and writes the list.
    bool Save();

private:
    const InstallRecord* StandingOwner(const std::string& path) const;
    bool PlaceAll(const std::vector<PlannedFile>& plan, std::string& error);
    bool PutInPlace(const std::string& target, const std::string& staged, std::string& error);
    bool KeepForOwner(const InstallRecord& owner, const std::string& target, std::string& error);

    std::string saver_;
    Targets targets_;
    std::vector<InstallRecord> others_;  // checked
    InstallRecord record_;
    std::set<std::string> touched_;
};

}  // namespace setup
