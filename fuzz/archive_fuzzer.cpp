// Feeds arbitrary bytes to the archive reader as a library file and does everything the
// program does with one: open, list, read every entry, list folders, extract, add, remove,
// reopen. Only ArchiveError may come out; anything else (a crash, a sanitizer report, an
// escaped exception) is a finding.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/library/archive/pak_file.h"
#include "work_folder.h"

namespace {

const zelvo::fuzz::WorkFolder kWork("zelvo-archive-fuzz");
const std::filesystem::path kFolder = kWork.Path();
const std::filesystem::path kArchive = kFolder / "zelvo.dat";
const std::filesystem::path kExtracted = kFolder / "extracted";

void Exercise(zelvo::TPAKFile& archive) {
  if (!archive.OpenArchive(kArchive, zelvo::OpenMode::ReadWrite)) return;
  for (int i = 0; i < archive.EntryCount(); ++i) {
    archive.ReadEntry(i);
    archive.HasEntry(archive.Names()[static_cast<std::size_t>(i)]);
  }
  for (const char* folder : {"zelvo.dat", "Text", "Images", "update"}) {
    for (const std::string& name : zelvo::ListArchiveDir(archive, folder, "dir")) {
      zelvo::ListArchiveDir(archive, std::string(folder) + "/" + name, "file");
    }
    zelvo::ListArchiveDir(archive, folder, "file");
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
