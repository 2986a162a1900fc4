// zelvo-pack search: the program's title or phrase search from the shell.
#include <cstdio>
#include <filesystem>

#include "command_line.h"
#include "commands.h"
#include "core/text/cp1251.h"
#include "pack_search.h"

namespace zelvo::pack {

// Exactly one positional argument, the archive; --title, --phrase and --key take values, while
// --case and --no-index are flags.
int SearchCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--title", "--phrase", "--key"}, {"--case", "--no-index"}}, 1, 1);
  const std::optional<search::SearchRequest> request = SearchRequestFrom(parsed);
  if (!request) throw UsageError("search needs either --title TEXT or --phrase TEXT");

  const std::string& file = parsed.Positional(0);
  // This is checked before the archive is opened, so a folder or a missing name gets this message
  // instead of going to the archive reader.
  if (!std::filesystem::is_regular_file(file)) throw PackError(file + ": no such file");
  TPAKFile archive;
  if (!archive.OpenArchive(file, OpenMode::ReadOnly)) throw PackError(file + ": not an archive (unknown magic)");

  // Each result as "artist<TAB>album<TAB>track" in UTF-8, as they are found.
  RunPackSearch(archive, *request, [](const search::SearchLibrary& library, std::span<const std::uint32_t> found) {
    // The results of each callback call go into one string and are written with a single fwrite,
    // so a short write is noticed once per batch and throws.
    std::string out;
    for (const std::uint32_t index : found) {
      const search::Candidate& c = library.Candidates()[index];
      out += Cp1251ToUtf8(library.Artists()[c.artist]) + "\t" + Cp1251ToUtf8(library.Albums()[c.album]) + "\t" +
             Cp1251ToUtf8(library.TrackName(c)) + "\n";
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) throw PackError("cannot write to standard output");
  }, !parsed.Flag("--no-index"));
  // Output still buffered after the last batch is written only here, so a failure at this point is
  // reported as well.
  if (std::fflush(stdout) != 0) throw PackError("cannot write to standard output");
  return 0;
}

}  // namespace zelvo::pack
