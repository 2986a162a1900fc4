#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>

#include "archive_check.h"
#include "archive_image.h"
#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"
#include "extract_paths.h"
#include "open_archive.h"
#include "source_text.h"
#include "track_encoding.h"

namespace zelvo::pack {
namespace fs = std::filesystem;
namespace {

// An entry name typed on the command line, in windows-1251 as the archive holds it.
std::string EntryNameArg(const std::string& utf8) {
  if (const std::string misfit = FirstMisfit(utf8); !misfit.empty())
    throw PackError("entry name \"" + utf8 + "\" holds " + misfit + ", which does not fit windows-1251");
  return Utf8ToCp1251(utf8);
}

void WriteStdout(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  if (std::ferror(stdout)) throw PackError("cannot write to standard output");
}

std::string ReadFileOrFail(const fs::path& file) {
  try {
    return ReadWholeFile(file);
  } catch (const FileWriteError& e) {
    throw PackError(e.what());
  }
}

// The raw bytes of an archive, read under the shared lock that every reader takes, so that
// no writer changes them meanwhile.
std::string ReadArchiveBytes(const std::string& file) {
  archive_io::PosixFile archive(file, archive_io::PosixFile::Access::Read);
  if (!archive.TryLockShared()) throw PackError(file + ": the archive is in use by another process");
  return archive.ReadAt(0, static_cast<std::size_t>(archive.Size()));
}

bool InFolder(std::string_view name, const std::string& upperFolder) {
  return UpperText(name.substr(0, upperFolder.size())) == upperFolder;
}

}  // namespace

int CreateCommand(const Args& args) {
  const ParsedArgs parsed(args, {}, 1, 1);
  const std::string& file = parsed.Positional(0);
  if (fs::exists(file)) throw PackError(file + ": exists already");
  WriteFileAtomically(file, ArchiveImage().Bytes());
  return 0;
}

int ListCommand(const Args& args) {
  const ParsedArgs parsed(args, {}, 1, 1);
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadOnly);
  std::string out;
  for (int i = 0; i < archive.EntryCount(); ++i) {
    const EntryRecord record = archive.Record(i);
    out += std::to_string(record.Offset) + "\t" + std::to_string(record.Length) + "\t" + Cp1251ToUtf8(record.Name) + "\n";
  }
  WriteStdout(out);
  return 0;
}

int CatCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--key"}, {"--descramble", "--utf8"}}, 2, 2);
  const std::string key = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  if (parsed.Flag("--descramble")) CheckTextKey(key);
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadOnly);
  std::optional<std::string> bytes = archive.ReadEntry(EntryNameArg(parsed.Positional(1)));
  if (!bytes) throw PackError(parsed.Positional(0) + ": no entry \"" + parsed.Positional(1) + "\"");
  if (parsed.Flag("--descramble")) *bytes = DecodeTrackText(*bytes, key);
  WriteStdout(parsed.Flag("--utf8") ? Cp1251ToUtf8(*bytes) : *bytes);
  return 0;
}

int ExtractCommand(const Args& args) {
  const ParsedArgs parsed(args, {}, 2, 3);
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadOnly);
  std::string folder = parsed.PositionalCount() == 3 ? EntryNameArg(parsed.Positional(2)) : "";
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!folder.empty()) folder = UpperText(folder + "/");
  std::vector<int> chosen;
  bool refused = false;
  for (int i = 0; i < archive.EntryCount(); ++i) {
    const std::string& name = archive.Names()[i];
    if (!InFolder(name, folder)) continue;
    if (const auto reason = UnsafeNameReason(Cp1251ToUtf8(name))) {
      std::cerr << "zelvo-pack: refused entry \"" << Cp1251ToUtf8(name) << "\": " << *reason << "\n";
      refused = true;
    }
    chosen.push_back(i);
  }
  // Nothing is written when any entry is refused: a partial extraction would look complete.
  if (refused) throw PackError("nothing extracted");
  const fs::path dir = parsed.Positional(1);
  std::set<std::string> written;
  for (const int i : chosen) {
    const std::string name = Cp1251ToUtf8(archive.Names()[i]);
    if (!written.insert(name).second) {
      std::cerr << "zelvo-pack: skipped a later entry of the same name \"" << name << "\"\n";
      continue;
    }
    const fs::path target = ExtractTarget(dir, name);
    try {
      fs::create_directories(target.parent_path());
      WriteFileAtomically(target, archive.ReadEntry(i));
    } catch (const std::exception& e) {
      throw PackError("entry \"" + name + "\": " + e.what());
    }
  }
  std::cout << written.size() << " entries extracted to " << dir.string() << "\n";
  return 0;
}

int AddCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--prefix", "--name"}, {}}, 2, 2);
  const fs::path file = parsed.Positional(1);
  const std::string part = EntryNameArg(parsed.Value("--name").value_or(file.filename().string()));
  const std::string prefix = EntryNameArg(parsed.Value("--prefix").value_or(""));
  // The archive takes the text after the last backslash or colon as the file-name part.
  if (part.find_first_of("\\:") != std::string::npos) throw PackError("entry name must not hold a backslash or colon");
  const std::string name = prefix + part;
  if (name.size() > kMaxNameLength)
    throw PackError("entry name \"" + Cp1251ToUtf8(name) + "\" is " + std::to_string(name.size()) + " bytes, at most " +
                    std::to_string(kMaxNameLength) + " fit");
  const std::string data = ReadFileOrFail(file);
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadWriteExclusive);
  if (archive.HasEntry(name))
    throw PackError(parsed.Positional(0) + ": entry \"" + Cp1251ToUtf8(name) + "\" exists already; delete it first");
  archive.AddEntry(part, prefix, data);
  return 0;
}

int DeleteCommand(const Args& args) {
  const ParsedArgs parsed(args, {}, 2, 2);
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadWriteExclusive);
  if (!archive.DeleteEntry(EntryNameArg(parsed.Positional(1))))
    throw PackError(parsed.Positional(0) + ": no entry \"" + parsed.Positional(1) + "\"");
  return 0;
}

int VerifyCommand(const Args& args) {
  const ParsedArgs parsed(args, {}, 1, 1);
  const ArchiveCheck check = CheckArchive(ReadArchiveBytes(parsed.Positional(0)));
  for (const std::string& problem : check.Problems) std::cout << parsed.Positional(0) << ": " << problem << "\n";
  if (!check.Problems.empty()) return 1;
  std::cout << parsed.Positional(0) << ": sound archive, " << check.EntryCount << " entries\n";
  return 0;
}

}  // namespace zelvo::pack
