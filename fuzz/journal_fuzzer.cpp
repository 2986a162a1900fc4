// Feeds arbitrary bytes to the archive as the rollback journal left beside a sound library,
// then opens the library as the program does. Only ArchiveError may come out; a journal that
// is refused must leave the library and itself exactly as they were, and a library that
// opens must open again as it is (the journal is gone). Anything else is a finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/library/archive/pak_file.h"
#include "core/library/archive/rollback_journal.h"
#include "work_folder.h"

namespace {

const zelvo::fuzz::WorkFolder kWork("zelvo-journal-fuzz");
const std::filesystem::path kArchive = kWork.Path() / "zelvo.dat";
const std::filesystem::path kJournal = zelvo::archive_io::JournalPathFor(kArchive);

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A library of two entries, the same in every run: "version" and "score".
std::string Library() {
  zelvo::TPAKFile archive;
  Write(kArchive, "");
  archive.OpenArchive(kArchive, zelvo::OpenMode::ReadWriteExclusive);
  archive.AddEntry("version", "", "2.1\r\n");
  archive.AddEntry("score", "", "1\r\n2\r\n3\r\n");
  archive.CloseAll();
  return Read(kArchive);
}

const std::string kLibrary = Library();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string journal(reinterpret_cast<const char*>(data), size);
  Write(kArchive, kLibrary);
  Write(kJournal, journal);
  try {
    zelvo::TPAKFile archive;
    if (archive.OpenArchive(kArchive, zelvo::OpenMode::ReadWrite)) {
      for (int i = 0; i < archive.EntryCount(); ++i) archive.ReadEntry(i);
    }
  } catch (const zelvo::ArchiveError& error) {
    if (error.GetKind() == zelvo::ArchiveError::Kind::Journal && (Read(kArchive) != kLibrary || Read(kJournal) != journal)) {
      std::abort();  // a refused journal changed something
    }
    return 0;
  }
  if (std::filesystem::exists(kJournal)) std::abort();
  zelvo::TPAKFile reopened;
  reopened.OpenArchive(kArchive, zelvo::OpenMode::ReadOnly);
  return 0;
}
