#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "library_builder.h"

namespace zelvo::pack {

int BuildLibraryCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--key"}, {}}, 2, 2);
  const std::string key = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  const BuiltLibrary library = BuildLibrary(parsed.Positional(0), key, [](const std::string& message) {
    std::cerr << "build-library: " << message << "\n";
  });
  // Built whole in memory and written atomically: a failed build never leaves half a library.
  WriteFileAtomically(parsed.Positional(1), library.Bytes);
  std::cerr << "build-library: " << parsed.Positional(1) << ": " << library.Totals.Artists << " artists, "
            << library.Totals.Albums << " albums, " << library.Totals.Texts << " texts, " << library.EntryCount
            << " entries, " << library.Bytes.size() << " bytes\n";
  return 0;
}

}  // namespace zelvo::pack
