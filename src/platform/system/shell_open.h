#pragma once
// Opening web addresses and mail addresses with the user's programs. The targets come
// from library content, so only http:, https: and mailto: addresses are opened.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// True for "http://...", "https://..." (scheme in any case) and "mailto:..." addresses
// without control characters.
bool IsShellOpenTarget(std::string_view target);

// A "mailto:" link with its address, subject and body only: other fields ("attach", "cc",
// headers) could make the mail program attach the user's files or write to others. Other
// targets are returned unchanged.
std::string SafeMailLink(std::string_view target);

// Hands an accepted target (a mail link made safe) to xdg-open, which runs detached; the caller does not wait.
// False for a refused target or when xdg-open cannot be started; nothing is shown.
bool ShellOpen(std::string_view target);

// Opens a file or folder of the user's, named by an absolute path, with the desktop's program
// for it (xdg-open), detached. False for a relative path (xdg-open could take it for an
// address) or when xdg-open cannot be started.
bool OpenLocalPath(const std::filesystem::path& path);

// Starts `argv[0]` (looked up in PATH) with exactly these arguments, no shell between; a
// background thread collects its exit. False when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace zelvo
