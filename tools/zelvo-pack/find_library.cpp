/*
 * Finds the library the program would open by searching the executable's folder, the user data
 * folder and the system data folders, and returns its path as a string.
 */
#include "find_library.h"

#include "command_line.h"
#include "platform/system/folders.h"
#include "platform/system/library_places.h"

namespace zelvo::pack {

std::string FindProgramLibrary() {
  LibraryPlaces places;
  places.ExecutableFolder = ExecutableFolder();
  places.UserDataFolder = UserDataFolder();
  places.SystemDataFolders = SystemDataFolders();
  const LibrarySearch search = FindLibrary(places);
  if (search.Found) return search.Found->File.string();
  std::string looked;
  // Each place looked at goes on its own indented line of the error message.
  for (const std::filesystem::path& file : search.LookedAt) looked += "\n  " + file.string();
  throw PackError("no library given and none found; looked at:" + looked);
}

}  // namespace zelvo::pack
