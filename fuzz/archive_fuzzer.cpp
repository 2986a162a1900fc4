// Feeds arbitrary bytes to the archive reader as a library file and does everything the
// program does with one: open, list, read every entry, list folders, extract, add, remove,
// reopen. Only ArchiveError may come out; anything else (a crash, a sanitizer report, an
// escaped exception) is a finding.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/library/archive/archive_listing.h"
#include "core/library/archive/pak_file.h"
#include "work_folder.h"

namespace {

const zelvo::fuzz::WorkFolder kWork("zelvo-archive-fuzz");
const std::filesystem::path kFolder = kWork.Path();
const std::filesystem::path kArchive = kFolder / "zelvo.dat";
const std::filesystem::path kExtracted = kFolder / "extracted";

// The indexed listing must answer as the plain pass over all names does, and the count
// as the listing's length.
std::vector<std::string> ListChecked(const zelvo::TPAKFile& archive, const std::string& folder, const char* mode) {
  std::vector<std::string> listed = zelvo::ListArchiveDir(archive, folder, mode);
  if (listed != zelvo::archive_listing::ScanArchiveDir(archive, folder, mode)) __builtin_trap();
  if (zelvo::CountArchiveDir(archive, folder, mode) != static_cast<int>(listed.size())) __builtin_trap();
  return listed;
}

void Exercise(zelvo::TPAKFile& archive) {
  if (!archive.OpenArchive(kArchive, zelvo::OpenMode::ReadWrite)) return;
  for (int i = 0; i < archive.EntryCount(); ++i) {
    archive.ReadEntry(i);
    archive.HasEntry(archive.Name(i));
  }
  for (const char* folder : {"zelvo.dat", "Text", "Images", "update"}) {
    for (const std::string& name : ListChecked(archive, folder, "dir")) {
      const std::string subfolder = std::string(folder) + "/" + name;
      ListChecked(archive, subfolder, "file");
      for (const std::string& inner : ListChecked(archive, subfolder, "dir")) ListChecked(archive, subfolder + "/" + inner, "file");
    }
    ListChecked(archive, folder, "file");
  }
  if (archive.EntryCount() > 0) archive.ExtractEntry(0, kExtracted);
  archive.AddEntry("C:\\new\\track.zelvo", "Text/A/B/", "fuzz");
  archive.DeleteEntry(archive.EntryCount() / 2);
  archive.DeleteEntry("text/a/b/TRACK.zelvo");
  archive.ReloadNames();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(kArchive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  zelvo::TPAKFile archive;
  try {
    Exercise(archive);
  } catch (const zelvo::ArchiveError&) {
  }
  // What the changes left behind must open again.
  archive.CloseAll();
  try {
    zelvo::TPAKFile reopened;
    reopened.OpenArchive(kArchive, zelvo::OpenMode::ReadOnly);
  } catch (const zelvo::ArchiveError&) {
  }
  return 0;
}
