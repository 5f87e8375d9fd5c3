/*
 * Lets several runs share a folder by making each claim during a brief hold of the folder's lock.
 * The constructor takes that lock as a gate, shows every live claim it meets to clash, and writes
 * its own claim file only when none objects. The gate is a local, released on each return, while
 * claim_ lasts as long as the object. FirstLiveClaim uses the same walk but stops at the first
 * claim, which is how FolderLock learns whether a whole folder is free.
 */
#include "folder_claim.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "ended_temporaries.h"
#include "file_io.h"

namespace tqhost {
namespace {

// Splits "41\nwriting frames 1-12\nabc" into pid "41", the summary line and terms "abc". Missing
// parts stay empty, and the terms may contain newlines of their own.
LiveClaim ClaimFrom(const std::string& bytes) {
  LiveClaim claim;
  const std::size_t pidEnd = std::min(bytes.find('\n'), bytes.size());
  claim.pid = bytes.substr(0, pidEnd);
  if (pidEnd == bytes.size()) return claim;
  const std::size_t summaryEnd = std::min(bytes.find('\n', pidEnd + 1), bytes.size());
  claim.summary = bytes.substr(pidEnd + 1, summaryEnd - pidEnd - 1);
  if (summaryEnd < bytes.size()) claim.terms = bytes.substr(summaryEnd + 1);
  return claim;
}

// Calls seen with each live claim of folder until it returns false; claims of ended runs are
// removed on the way (notes says whose), something else at a claim's name sets foreign.
void ForEachLiveClaim(const std::string& folder, std::vector<std::string>& notes,
                      std::string& foreign, const std::function<bool(const LiveClaim&)>& seen) {
  std::error_code failed;
  for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end;
       it.increment(failed)) {
    const std::string name = it->path().filename().string();
    // A search from the back limited to position 0 is a starts-with test; the folder's own lock
    // file fails it and is passed over.
    if (name.rfind(kClaimPrefix, 0) != 0) continue;
    const std::string path = folder + "/" + name;
    std::string bytes, why;
    switch (ExamineLockFile(path, kMaxClaimBytes, bytes, why)) {
      case LockStanding::Held:
        if (!seen(ClaimFrom(bytes))) return;
        break;
      case LockStanding::Ended:
        notes.push_back(StaleLockText(path, LockFileHolder(bytes)));
        break;
      case LockStanding::Gone:
        break;
      case LockStanding::Foreign:
        // The walk ends here, so claims listed later are not examined.
        foreign = ForeignLockText(path, why);
        return;
    }
  }
}

// The rest of a temporary name made beside folder: unique to this process and call.
std::string UniqueSuffix(const std::string& folder) {
  // The name x is only a placeholder to get a name in this folder; its prefix is cut off below,
  // leaving the part "PPPPPPPP-NNNNNNNN".
  const std::string temporary =
      std::filesystem::path(tq::TemporaryNameBeside(folder + "/x")).filename().string();
  return temporary.substr(std::string(tq::kTemporaryPrefix).size());
}

}  // namespace

std::optional<LiveClaim> FirstLiveClaim(const std::string& folder,
                                        std::vector<std::string>& notes) {
  std::optional<LiveClaim> first;
  std::string foreign;
  ForEachLiveClaim(folder, notes, foreign, [&](const LiveClaim& claim) {
    first = claim;
    return false;
  });
  return first;
}

FolderClaim::FolderClaim(const std::string& folder, const std::string& summary,
                         const std::string& terms, const ClaimClash& clash,
                         std::chrono::milliseconds patience) {
  // This constructor looks at the lock file alone. The one without a name waits until no claim
  // stands, so runs could not share the folder through it.
  FolderLock gate(folder, kFolderLockName, "", patience);
  if (!gate.note().empty()) notes_.push_back(gate.note());
  if (gate.state() != FolderLock::State::Held) {
    state_ = gate.state() == FolderLock::State::InUse     ? State::InUse
             : gate.state() == FolderLock::State::Foreign ? State::Foreign
                                                          : State::Unavailable;
    message_ = gate.message();
    return;
  }
  std::string foreign;
  ForEachLiveClaim(folder, notes_, foreign, [&](const LiveClaim& theirs) {
    message_ = clash(theirs);
    others_.push_back(theirs);
    // An empty answer moves on to the next claim; the first objection stops the walk and stays in
    // message_.
    return message_.empty();
  });
  if (!foreign.empty() || !message_.empty()) {
    // The list may be partial and may include the clashing claim, so it is emptied; others() has
    // meaning only when Held.
    others_.clear();
    state_ = foreign.empty() ? State::Clashes : State::Foreign;
    if (message_.empty()) message_ = foreign;
    return;
  }
  // The summary must not contain a newline, or ClaimFrom would read its tail as terms. The name is
  // unique, so there is no one to wait for and the patience is zero.
  claim_ = std::make_unique<FolderLock>(folder, kClaimPrefix + UniqueSuffix(folder),
                                        summary + "\n" + terms, std::chrono::milliseconds(0));
  if (claim_->state() != FolderLock::State::Held) {
    state_ = State::Unavailable;
    message_ = claim_->message();
    return;
  }
  state_ = State::Held;
  // Runs while the gate is still in scope, so no other run can be making a claim during the sweep.
  swept_ = RemoveEndedTemporaries(folder);
}

}  // namespace tqhost
