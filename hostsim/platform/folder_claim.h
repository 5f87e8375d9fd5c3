// FolderClaim: a run's claim on some of a folder's files, so that runs writing other files of
// it may share the folder. A claim is a lock file (folder_lock.h) named kClaimPrefix and a
// name no other claim has, holding the run's process id, a line saying what it holds (shown
// to other runs) and its terms, held for the run and removed when the run lets go. Claims are
// read and made only while the folder's own lock is held, for a moment: a claim is made only
// where the terms of no live claim clash with it, and a run that locks the whole folder waits
// while any claim stands. While holding the folder's lock, the claim also takes away the
// claims of runs that ended and the temporaries killed runs left (ended_temporaries.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folder_lock.h"

namespace tqhost {

inline constexpr const char* kClaimPrefix = ".thunderquill.claim.";
// The most of a claim's file that is read; terms beyond it are not seen.
inline constexpr std::size_t kMaxClaimBytes = std::size_t(16) << 20;

struct LiveClaim {
  std::string pid;
  std::string summary;  // one line, e.g. "writing frames 1-12"
  std::string terms;
};

// Why a claim on `ours` cannot stand beside the live claim theirs; empty when it can.
using ClaimClash = std::function<std::string(const LiveClaim& theirs)>;

class FolderClaim {
 public:
  // InUse: the folder's lock is held by a run that has all of it; Clashes: a live claim
  // clashes (message() says why); Foreign: something not a lock stands at a lock's name;
  // Unavailable: no lock file can be made in the folder (nor by another run).
  enum class State { Held, InUse, Clashes, Foreign, Unavailable };

  FolderClaim(const std::string& folder, const std::string& summary, const std::string& terms,
              const ClaimClash& clash, std::chrono::milliseconds patience);

  State state() const { return state_; }
  const std::string& message() const { return message_; }
  // The runs whose claims or lock were taken over, one line each.
  const std::vector<std::string>& notes() const { return notes_; }
  // How many temporaries of ended runs were removed.
  std::size_t swept() const { return swept_; }
  // When Held: the live claims beside it when it was made.
  const std::vector<LiveClaim>& others() const { return others_; }

 private:
  State state_ = State::Unavailable;
  std::string message_;
  std::vector<std::string> notes_;
  std::size_t swept_ = 0;
  std::vector<LiveClaim> others_;
  std::unique_ptr<FolderLock> claim_;
};

// The first claim in folder whose run still runs, taking away those of runs that ended (notes
// gets a line for each); only while holding the folder's lock.
std::optional<LiveClaim> FirstLiveClaim(const std::string& folder, std::vector<std::string>& notes);

}  // namespace tqhost
