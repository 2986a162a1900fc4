#pragma once
// Where the program looks for its library "zelvo.dat": the file named by -library[path] when
// it is given, else the library the user last opened in the program, else beside the executable (a build or a folder install), then in the user's
// data folder (a copy of the user's own, e.g. updated), then in each of the system's data
// folders (an installed package). The first that exists is opened, except that the user's
// copy comes before a library beside the executable that the user may not write (a folder
// install shared by several users): an update of that one is written to the user's copy.
#include <filesystem>
#include <optional>
#include <vector>

namespace zelvo {

enum class LibraryPlace {
  CommandLine,  // -library[path]
  Remembered,   // the library the program had when it last ran, opened by the user
  Executable,   // beside the executable
  UserData,     // $XDG_DATA_HOME/zelvo/
  SystemData,   // zelvo/ in one of $XDG_DATA_DIRS: shared by all users, often read-only
};

struct LibraryPlaces {
  std::optional<std::filesystem::path> CommandLineFile;
  std::filesystem::path ExecutableFolder;
  std::filesystem::path UserDataFolder;
  std::vector<std::filesystem::path> SystemDataFolders;
  // Looked at first when no command line names a library; not when it is one of the places
  // above, whose own order (and sharing) decides.
  std::optional<std::filesystem::path> RememberedFile;

  // The user's own copy of the library, where an update of a library the user cannot write
  // is put: UserDataFolder/zelvo/zelvo.dat.
  std::filesystem::path UserLibraryFile() const;
};

struct LibraryCandidate {
  std::filesystem::path File;
  LibraryPlace Place;
};

// The files to look at, in order: only the named one when the command line names one.
std::vector<LibraryCandidate> LibraryCandidates(const LibraryPlaces& places);

struct LibrarySearch {
  std::optional<LibraryCandidate> Found;
  std::vector<std::filesystem::path> LookedAt;  // every candidate up to the one found
};

LibrarySearch FindLibrary(const LibraryPlaces& places);

// A library that users share, in a place of its own (beside the executable or in a system
// data folder), which this user may not write: it is only read, and updates go to the
// user's copy.
bool IsSharedLibrary(const LibraryCandidate& library);

// Whether this user may write the file (by the effective ids, as the opening will).
bool MayWriteFile(const std::filesystem::path& file);

}  // namespace zelvo
