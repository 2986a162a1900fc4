#pragma once
// Locks between processes: the single-instance lock and the test whether another process
// holds the library file.
#include <filesystem>
#include <string_view>

namespace zelvo {

// The folder for the single-instance lock: $XDG_RUNTIME_DIR when it is the user's own,
// else the private folder "zelvo" in the user's cache folder (made when missing).
std::filesystem::path DefaultLockFolder();

// True when another process holds the lock `name` in `lockFolder`. Otherwise this process
// takes it, atomically, and holds it until it ends; the kernel releases it then, so a crash
// never blocks the next start. A lock file that cannot work (a link, a folder, a file of
// another user, a folder that cannot be written) throws PlatformError with that cause: the
// test must not pass silently and leave a second start to fail for a wrong reason.
bool IsAlreadyRunning(const std::filesystem::path& lockFolder, std::string_view name);

// True when the file cannot be opened for reading and writing (missing, read-only, no
// access) or another process holds a lock on it: the library holds a shared lock on its
// archive for as long as it is open.
bool IsFileInUse(const std::filesystem::path& file);
// True when the file cannot be opened for reading or a writer holds its exclusive lock;
// readers holding shared locks do not count.
bool IsFileBeingWritten(const std::filesystem::path& file);

}  // namespace zelvo
