// Feeds arbitrary bytes to the update check as an update file, against a small library, and
// applies every file that passes: the check, the plan over the library's directory and the
// writer run as the program runs them. Nothing may escape. A refused file leaves the library
// byte for byte as it was. After every application the library opens with its version and
// welcome text, every name it gained keeps the entry-name rules, and the update that was
// applied kept every control entry within its limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/library/archive/name_rules.h"
#include "core/library/catalogue/library_open.h"
#include "core/update/apply_update.h"
#include "core/update/update_file.h"
#include "work_folder.h"

namespace {

const zelvo::fuzz::WorkFolder kWork("zelvo-update-fuzz");
const std::filesystem::path kLibrary = kWork.Path() / "zelvo.dat";
const std::filesystem::path kUpdate = kWork.Path() / "u.udt";

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A library of a few entries in the archive layout, written straight from the format.
const std::pair<std::string_view, std::string_view> kEntries[] = {
    {"version", "2.1\r\n"}, {"score", "1\r\n1\r\n1\r\n"}, {"Text/info", "welcome"},
    {"Text/A/info", "artist"}, {"Text/A/B/info", "A\r\nB\r\n-\r\nb.jpg\r\n"}, {"Text/A/B/T.zelvo", "text"},
    {"Images/b.jpg", "cover"}, {"update/2020", ""}};
constexpr int kLibraryEntries = std::size(kEntries);

std::string LibraryBytes() {
  std::string data;
  std::string directory;
  const auto put = [](std::string& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  for (const auto& [name, bytes] : kEntries) {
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

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ControlEntriesWithinLimits(const std::filesystem::path& file) {
  zelvo::TPAKFile update;
  if (!update.OpenArchive(file, zelvo::OpenMode::ReadOnly)) return false;
  for (const std::string_view name : {"update", "version", "date", "score", "delete", "copy", "move", "sha256"}) {
    const std::optional<int> index = update.IndexOf(name);
    if (index && update.Record(*index).Length >
                     zelvo::update::ControlEntryLimit(name, kLibraryEntries, update.EntryCount()))
      return false;
  }
  return true;
}

bool UsableWithSoundNames(const zelvo::TPAKFile& library) {
  if (zelvo::ReadLibraryVersion(library) != "2.1" || !library.HasEntry("Text/info")) return false;
  bool sound = true;
  library.ForEachName([&](int, std::string_view name) {
    const bool gained = std::find_if(std::begin(kEntries), std::end(kEntries),
                                     [&](const auto& entry) { return entry.first == name; }) == std::end(kEntries);
    if (gained && zelvo::EntryNameProblem(name)) sound = false;
  });
  return sound;
}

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
  if (result.Status == zelvo::update::ApplyStatus::Refused) {
    library.CloseAll();
    if (ReadBytes(kLibrary) != kLibraryBytes) std::abort();
    return 0;
  }
  if (!UsableWithSoundNames(library) || !ControlEntriesWithinLimits(kUpdate)) std::abort();
  return 0;
}
