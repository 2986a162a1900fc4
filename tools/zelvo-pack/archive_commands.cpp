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
#include "core/library/archive/name_rules.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/rollback_journal.h"
#include "core/text/cp1251.h"
#include "extract_paths.h"
#include "open_archive.h"
#include "regular_file.h"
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

// A name as one line of output: control characters and the backslash escaped, so that a
// name can neither break the line nor pass for another name.
std::string EscapedName(std::string_view cp1251Name) {
  std::string out;
  for (const char c : Cp1251ToUtf8(cp1251Name)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    } else {
      out.push_back(c);
    }
  }
  return out;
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
    out += std::to_string(record.Offset) + "\t" + std::to_string(record.Length) + "\t" + EscapedName(record.Name) + "\n";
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
    const std::string name = archive.Name(i);
    if (!InFolder(name, folder)) continue;
    if (const auto reason = EntryNameProblem(name)) {
      std::cerr << "zelvo-pack: refused entry \"" << Cp1251ToUtf8(name) << "\": " << *reason << "\n";
      refused = true;
    }
    chosen.push_back(i);
  }
  // Nothing is written when any entry is refused: a partial extraction would look complete.
  if (refused) throw PackError("nothing extracted");
  const fs::path dir = parsed.Positional(1);
  std::set<std::string> written;
  std::size_t failed = 0;
  for (const int i : chosen) {
    const std::string name = Cp1251ToUtf8(archive.Name(i));
    if (!written.insert(name).second) {
      std::cerr << "zelvo-pack: skipped a later entry of the same name \"" << name << "\"\n";
      continue;
    }
    // One entry that the file system cannot hold (a name too long for it, say) does not
    // keep the others from being written; it is reported and the exit code says so.
    try {
      const fs::path target = ExtractTarget(dir, name);
      fs::create_directories(target.parent_path());
      WriteFileAtomically(target, archive.ReadEntry(i));
    } catch (const std::exception& e) {
      std::cerr << "zelvo-pack: cannot write entry \"" << name << "\": " << e.what() << "\n";
      written.erase(name);
      ++failed;
    }
  }
  std::cout << written.size() << " entries extracted to " << dir.string() << "\n";
  if (failed > 0) throw PackError(std::to_string(failed) + " entries could not be written");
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
  const std::string data = ReadRegularFile(file, INT32_MAX);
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
  const std::string& file = parsed.Positional(0);
  RequireRegularFile(file);
  // Read under the shared lock that every reader takes, so that no writer changes the
  // bytes meanwhile.
  archive_io::PosixFile archive(file, archive_io::PosixFile::Access::Read);
  if (!archive.TryLockShared())
    throw PackError(file + ": the archive is in use by another process");
  // With the lock held no writer is at work, so a journal is one of an interrupted change:
  // the bytes as they stand are not what the next opening will see.
  const std::filesystem::path journal = archive_io::JournalPathFor(archive_io::RealPathOf(file));
  const bool pending = archive_io::FileExists(journal);
  if (pending)
    std::cout << file << ": the rollback journal " << journal.string()
              << " is pending: an interrupted change will be rolled back at the next opening\n";
  const ArchiveCheck check = CheckArchive(archive);
  for (const std::string& problem : check.Problems) std::cout << file << ": " << problem << "\n";
  if (check.ProblemCount > check.Problems.size())
    std::cout << file << ": ... " << check.ProblemCount - check.Problems.size() << " more problems\n";
  if (check.ProblemCount > 0) std::cout << file << ": " << check.ProblemCount << " problems in all\n";
  if (pending || check.ProblemCount > 0) return 1;
  std::cout << file << ": sound archive, " << check.EntryCount << " entries\n";
  return 0;
}

}  // namespace zelvo::pack
