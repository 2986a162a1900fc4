// zelvo-pack index: builds the phrase index of a library in the user's cache folder.
#include "pack_index.h"

#include <cstdio>
#include <filesystem>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/search/index/index_store.h"
#include "core/search/index/library_identity.h"
#include "core/search/search_cache.h"
#include "platform/system/platform_error.h"
#include "platform/system/search_index_folder.h"

namespace zelvo::pack {

// Returns nullptr instead of failing whenever no index can be used, so the caller can fall back to
// scanning.
std::unique_ptr<search::PhraseIndex> ReadyPhraseIndex(const TPAKFile& archive, const search::SearchLibrary& library,
                                                      std::string_view key) {
  const auto identity = search::LibraryIdentityOf(archive);
  // Without an identity for the archive's present state, no index can be matched to it.
  if (!identity) return nullptr;
  try {
    std::string why;
    // The index is looked up by library identity, key and number of search candidates, so one
    // built for another key or another state of the library is not taken. The reason left in why
    // is not used.
    return search::OpenPhraseIndex(SearchIndexFolder(), {*identity, key, static_cast<std::uint32_t>(library.Candidates().size())},
                                   why);
  } catch (const PlatformError&) {
    return nullptr;  // no usable cache folder: no index
  }
}

int IndexCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--key"}, {}}, 1, 1);
  const std::string& file = parsed.Positional(0);
  if (!std::filesystem::is_regular_file(file)) throw PackError(file + ": no such file");
  TPAKFile archive;
  if (!archive.OpenArchive(file, OpenMode::ReadOnly)) throw PackError(file + ": not an archive (unknown magic)");
  // The identity is taken before the texts are read. WritePhraseIndex returns an empty path when
  // the library no longer matches it.
  const auto identity = search::LibraryIdentityOf(archive);
  if (!identity) throw PackError(file + ": the library changed while it was being read");
  search::SearchCache cache;
  const auto texts = cache.TextsFor(archive);
  // This is the same flag RunPackSearch passes for a phrase search, the only kind of search the
  // index serves.
  const auto library = cache.LibraryFor(archive, true);
  const std::string key = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  search::IndexBuildJob job;
  job.library = library.get();
  job.texts = texts.get();
  job.key = key;
  job.identity = *identity;
  std::filesystem::path written;
  try {
    written = search::WritePhraseIndex(SearchIndexFolder(), job);
  } catch (const PlatformError& error) {
    throw PackError(error.what());
  } catch (const FileWriteError& error) {
    throw PackError(error.what());
  }
  if (written.empty()) throw PackError(file + ": the library changed while it was being indexed");
  // Prints the written path and its size in bytes, separated by a tab.
  std::printf("%s\t%ju\n", written.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(written)));
  // Flushing and checking here makes a failed write to standard output give exit 1 instead of
  // going unnoticed.
  if (std::fflush(stdout) != 0) throw PackError("cannot write to standard output");
  return 0;
}

}  // namespace zelvo::pack
