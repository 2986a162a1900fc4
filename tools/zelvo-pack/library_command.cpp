#include <iostream>
#include <optional>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/file_io.h"
#include "library_builder.h"
#include "regular_file.h"

namespace zelvo::pack {
namespace fs = std::filesystem;

int BuildLibraryCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--key"}, {}}, 2, 2);
  const std::string key = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  const fs::path out = parsed.Positional(1);
  const BuiltLibrary library = BuildLibrary(parsed.Positional(0), key, [](const std::string& message) {
    std::cerr << "build-library: " << message << "\n";
  });
  // A library that is there already is replaced only while no one has it open, like any
  // other change of it.
  std::optional<archive_io::PosixFile> previous;
  if (fs::exists(out)) {
    RequireRegularFile(out);
    previous.emplace(out, archive_io::PosixFile::Access::Read);
    if (!previous->TryLockExclusive()) throw PackError(out.string() + ": the archive is in use by another process");
  }
  try {
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
  } catch (const fs::filesystem_error& e) {
    throw PackError(e.what());
  }
  // Built whole in memory and written atomically: a failed build never leaves half a library.
  WriteFileAtomically(out, library.Bytes);
  std::cerr << "build-library: " << out.string() << ": " << library.Totals.Artists << " artists, "
            << library.Totals.Albums << " albums, " << library.Totals.Texts << " texts, " << library.EntryCount
            << " entries, " << library.Bytes.size() << " bytes\n";
  return 0;
}

}  // namespace zelvo::pack
