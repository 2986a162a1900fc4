// Feeds arbitrary bytes to the update check as an update file, against a small library, and
// applies every file that passes: the check, the plan over the library's directory and the
// writer run as the program runs them. Nothing may escape, and after every application the
// library must open again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/update/apply_update.h"
#include "work_folder.h"

namespace {

const zelvo::fuzz::WorkFolder kWork("zelvo-update-fuzz");
const std::filesystem::path kLibrary = kWork.Path() / "zelvo.dat";
const std::filesystem::path kUpdate = kWork.Path() / "u.udt";

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A library of a few entries in the archive layout, written straight from the format.
std::string LibraryBytes() {
  const std::pair<const char*, const char*> entries[] = {
      {"version", "2.1\r\n"}, {"score", "1\r\n1\r\n1\r\n"}, {"Text/info", "welcome"},
      {"Text/A/info", "artist"}, {"Text/A/B/info", "A\r\nB\r\n-\r\nb.jpg\r\n"}, {"Text/A/B/T.zelvo", "text"},
      {"Images/b.jpg", "cover"}, {"update/2020", ""}};
  std::string data;
  std::string directory;
  const auto put = [](std::string& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  for (const auto& [name, bytes] : entries) {
    std::string record(name);
    record.resize(120, '\0');
    put(record, static_cast<std::int32_t>(16 + data.size()));
    put(record, static_cast<std::int32_t>(std::string(bytes).size()));
    directory += record;
    data += bytes;
  }
  std::string header("ZELVO\0\0\0", 8);
  put(header, static_cast<std::int32_t>(16 + data.size()));
  put(header, static_cast<std::int32_t>(directory.size()));
  return header + data + directory;
}

const std::string kLibraryBytes = LibraryBytes();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteBytes(kLibrary, kLibraryBytes);
  WriteBytes(kUpdate, std::string(reinterpret_cast<const char*>(data), size));
  zelvo::TPAKFile library;
  if (!library.OpenArchive(kLibrary, zelvo::OpenMode::ReadWrite)) std::abort();
  zelvo::TPAKFile update;
  const zelvo::update::UpdateOptions options{true, true};
  const zelvo::update::ApplyResult result = zelvo::update::ApplyUpdate(library, update, kUpdate, options, {});
  if (result.Status == zelvo::update::ApplyStatus::Failed || !library.IsOpen()) std::abort();
  return 0;
}
