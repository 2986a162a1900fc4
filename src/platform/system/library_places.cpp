#include "platform/system/library_places.h"

#include <system_error>

#include "core/app/constants.h"

namespace zelvo {
namespace {

const std::filesystem::path kLibraryFolderName = "zelvo";

}  // namespace

std::filesystem::path LibraryPlaces::UserLibraryFile() const {
  return UserDataFolder / kLibraryFolderName / kDataFileName;
}

std::vector<LibraryCandidate> LibraryCandidates(const LibraryPlaces& places) {
  if (places.CommandLineFile) return {{*places.CommandLineFile, LibraryPlace::CommandLine}};
  std::vector<LibraryCandidate> candidates{{places.ExecutableFolder / kDataFileName, LibraryPlace::Executable},
                                           {places.UserLibraryFile(), LibraryPlace::UserData}};
  for (const std::filesystem::path& folder : places.SystemDataFolders) {
    candidates.push_back({folder / kLibraryFolderName / kDataFileName, LibraryPlace::SystemData});
  }
  return candidates;
}

LibrarySearch FindLibrary(const LibraryPlaces& places) {
  LibrarySearch search;
  for (LibraryCandidate& candidate : LibraryCandidates(places)) {
    search.LookedAt.push_back(candidate.File);
    std::error_code error;
    if (std::filesystem::exists(candidate.File, error)) {
      search.Found = std::move(candidate);
      break;
    }
  }
  return search;
}

}  // namespace zelvo
