/*
 * Keeps up to four names of files to delete, each with a folder descriptor, in fixed slots. A
 * handler for SIGINT, SIGTERM and SIGHUP unlinks the names in those slots. The first guard to take
 * a slot installs that handler and saves the actions it replaces; the last guard to leave puts
 * them back. guardMutex orders constructors and destructors among themselves, while the handler
 * reads the slots and the saved actions without any lock. After the removal, the handler passes
 * the signal to the earlier handler, or restores the default action and raises the signal again.
 */
#include "core/io/removed_on_interrupt.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace zelvo {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: only lock-free atomics and data written before `armed` was set.
struct Slot {
  std::atomic<bool> armed{false};
  int folderFd = -1;
  char name[NAME_MAX + 1] = {};
};
// A fifth guard that lives alongside four others finds no free slot: its slot_ stays -1 and its
// file is not guarded.
std::array<Slot, 4> slots;

struct Previous {
  struct sigaction action {};
  bool replaced = false;
};
// previous[i] belongs to kSignals[i]. replaced is false when the signal was ignored or sigaction
// failed, so RestoreHandlers leaves that signal untouched.
std::array<Previous, kSignals.size()> previous;

std::mutex guardMutex;
// The count of guards that hold a slot. The handlers are installed when it goes from 0 to 1 and
// restored when it goes from 1 to 0, both under guardMutex.
int liveGuards = 0;

void OnInterrupt(int signal, siginfo_t* info, void* context) {
  // unlinkat, sigaction and the earlier handler may change errno under the code that the signal
  // interrupted.
  const int savedErrno = errno;
  for (Slot& slot : slots) {
    if (slot.armed.load()) ::unlinkat(slot.folderFd, slot.name, 0);
  }
  // The handler is installed only for kSignals, so exactly one index matches the arriving signal.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] != signal) continue;
    const struct sigaction& before = previous[i].action;
    // sa_handler shares its place with sa_sigaction: the default is a null pointer in both.
    if (before.sa_handler != SIG_DFL && (before.sa_flags & SA_SIGINFO) != 0) {
      before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL) {
      before.sa_handler(signal);
    } else {
      // Blocked while this handler runs, the signal raised again takes its default effect
      // as soon as the handler returns.
      ::sigaction(signal, &before, nullptr);
      ::raise(signal);
    }
  }
  errno = savedErrno;
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnInterrupt;
  // Without SA_NODEFER the signal stays blocked while the handler runs, which the re-raise below
  // relies on. SA_RESTART makes interrupted system calls resume when an earlier handler returns.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    previous[i].replaced = false;
    if (::sigaction(kSignals[i], nullptr, &previous[i].action) != 0) continue;
    // An ignored signal is not taken over, so on that signal the guarded file stays in place.
    if (previous[i].action.sa_handler == SIG_IGN) continue;
    previous[i].replaced = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (previous[i].replaced) ::sigaction(kSignals[i], &previous[i].action, nullptr);
    previous[i].replaced = false;
  }
}

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(int folderFd, const std::string& name) {
  const std::lock_guard lock(guardMutex);
  // A name that does not fit the slot's buffer takes no slot; its owner alone must remove it.
  if (name.size() > NAME_MAX) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].armed.load()) continue;
    slots[i].folderFd = folderFd;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    // armed is stored after folderFd and name, so a handler that sees true reads a complete slot.
    slots[i].armed.store(true);
    slot_ = static_cast<int>(i);
    break;
  }
  // For example, a second guard finds liveGuards at 1 and only increments it.
  if (slot_ >= 0 && liveGuards++ == 0) InstallHandlers();
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  // A guard without a slot was never counted, so it must not decrement liveGuards.
  if (slot_ < 0) return;
  const std::lock_guard lock(guardMutex);
  // From here on, the handler leaves this name alone, whatever now stands under it.
  slots[static_cast<std::size_t>(slot_)].armed.store(false);
  if (--liveGuards == 0) RestoreHandlers();
}

}  // namespace zelvo
