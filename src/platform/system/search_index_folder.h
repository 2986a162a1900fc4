#pragma once
// Where the phrase indexes of the user's libraries are kept: $XDG_CACHE_HOME/zelvo, else
// ~/.cache/zelvo, a private folder of the user's (see EnsurePrivateFolder).
#include <filesystem>

namespace zelvo {

// Makes the folder when missing; throws PlatformError when it cannot be made or is not the
// user's own real folder (a link, another user's).
std::filesystem::path SearchIndexFolder();

}  // namespace zelvo
