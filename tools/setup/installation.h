#pragma once
// One saver's installation: which present files are whose, putting the planned files in place,
// and the install list that records what arrived. Every change is noted in the run's journal
// before it is made, so that a run cut short is undone by the next one.
#include "tools/setup/install_plan.h"
#include "tools/setup/install_record.h"
#include "tools/setup/run_journal.h"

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

    // The files already there that are not ours and do not hold what we would place, each with what it is.
    std::vector<std::string> Conflicts(const std::vector<PlannedFile>& plan) const;

    // Puts every planned file in place; false, with the reason, on the first failure.
    bool Place(const std::vector<PlannedFile>& plan, RunJournal& journal, std::string& error);

    // A file the installation changed or made outside the plan, listed so it is removed too.
    void Made(const std::string& path);

    InstallRecord& Record() { return record_; }
    // Writes the list, the run's last change; then this saver's own files that were kept aside
    // while another's stood in their place, and that stand again, go.
    bool Commit(RunJournal& journal);

private:
    const InstallRecord* StandingOwner(const std::string& path) const;
    bool PutInPlace(const std::string& target, const std::string& staged, RunJournal& journal, std::string& error);
    bool KeepForOwner(const InstallRecord& owner, const std::string& target, RunJournal& journal, std::string& error);

    std::string saver_;
    Targets targets_;
    std::vector<InstallRecord> others_;  // checked
    InstallRecord record_;
    std::set<std::string> made_;
    std::vector<std::string> standingAgain_;  // our kept copies, to go once the list no longer names them
};

}  // namespace setup
