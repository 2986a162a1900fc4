/*
 * Picks the library file to open. LibraryCandidates builds the ordered list of places from a
 * LibraryPlaces. FindLibrary walks that list, checks which files exist, and records every path it
 * looked at. IsSharedLibrary and MayWriteFile decide whether a library found beside the executable
 * gives way to the user's own copy.
 */
#include "platform/system/library_places.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
  // A named file is the only candidate, so neither the remembered file nor any standard place is
  // looked at.
  if (places.CommandLineFile) return {{*places.CommandLineFile, LibraryPlace::CommandLine}};
  std::vector<LibraryCandidate> candidates{{places.ExecutableFolder / kDataFileName, LibraryPlace::Executable},
                                           {places.UserLibraryFile(), LibraryPlace::UserData}};
  for (const std::filesystem::path& folder : places.SystemDataFolders) {
    candidates.push_back({folder / kLibraryFolderName / kDataFileName, LibraryPlace::SystemData});
  }
  if (places.RememberedFile) {
    // Paths are compared with path's operator==. A remembered file equal to a standard candidate
    // keeps that candidate's place and position.
    const bool standardPlace = std::any_of(candidates.begin(), candidates.end(), [&](const LibraryCandidate& place) {
      return place.File == *places.RememberedFile;
    });
    if (!standardPlace) candidates.insert(candidates.begin(), {*places.RememberedFile, LibraryPlace::Remembered});
  }
  return candidates;
}

bool IsSharedLibrary(const LibraryCandidate& library) {
  const bool ownPlace = library.Place == LibraryPlace::Executable || library.Place == LibraryPlace::SystemData;
  return ownPlace && !MayWriteFile(library.File);
}

bool MayWriteFile(const std::filesystem::path& file) {
  // AT_EACCESS checks with the effective ids. A missing file also fails this test.
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

LibrarySearch FindLibrary(const LibraryPlaces& places) {
  LibrarySearch search;
  for (LibraryCandidate& candidate : LibraryCandidates(places)) {
    // After a shared library beside the executable only the user's copy is looked at.
    if (search.Found && candidate.Place != LibraryPlace::UserData) break;
    search.LookedAt.push_back(candidate.File);
    std::error_code error;
    if (!std::filesystem::exists(candidate.File, error)) continue;
    search.Found = std::move(candidate);
    // Any found library ends the search, except a shared one beside the executable. For example,
    // if the executable's file exists but is not writable and the user's copy exists, Found ends
    // as the user's copy.
    if (search.Found->Place != LibraryPlace::Executable || !IsSharedLibrary(*search.Found)) break;
  }
  return search;
}

}  // namespace zelvo
