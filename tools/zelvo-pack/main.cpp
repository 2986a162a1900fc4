// zelvo-pack: makes and inspects library archives ("zelvo.dat") and update files.
#include <csignal>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"

namespace {

// The usage text is printed to stdout for help, and to stderr after the message for wrong usage.
// Every command in Commands() has an entry in it, and the exit codes it lists are the ones main
// returns.
constexpr const char* kUsage = R"(Usage: zelvo-pack COMMAND ARGUMENTS

Commands:
  create ARCHIVE                 create an empty archive (refuses an existing file)
  list ARCHIVE                   print offset, size and name of every entry
  cat ARCHIVE ENTRY [--descramble] [--key KEY] [--utf8]
                                 write an entry's bytes to stdout; --descramble decodes a
                                 track text with the text key, --utf8 converts from
                                 windows-1251
  extract ARCHIVE DIR [FOLDER]   write all entries (or those under FOLDER) below DIR;
                                 refuses names that would leave DIR
  add ARCHIVE FILE [--prefix P] [--name N]
                                 append FILE as entry P + N (N defaults to FILE's name)
  delete ARCHIVE ENTRY           remove an entry and compact the archive
  verify ARCHIVE                 check every invariant of the format; exit 1 if broken
  build-library SOURCE_DIR OUT [--key KEY]
                                 build a complete library from a folder tree of UTF-8
                                 texts and JPEG pictures (the folder's layout:
                                 /usr/share/doc/zelvo/library-source.md.gz)
  search ARCHIVE --title TEXT|--phrase TEXT [--case] [--key KEY] [--no-index]
                                 the program's title or phrase search; prints artist,
                                 album and track of every text found, tab-separated;
                                 a phrase search uses the library's phrase index when
                                 one is ready, unless --no-index
  index ARCHIVE [--key KEY]      build the library's phrase index in the user's cache
                                 folder ($XDG_CACHE_HOME/zelvo, else ~/.cache/zelvo);
                                 prints the file written and its size in bytes
  build-update OLD NEW OUT --date D [--key KEY]
                                 write an update file that turns library OLD into NEW:
                                 deletions, covers, descriptions, lists and texts, and
                                 last the entry "sha256" (see below); warns about texts
                                 that KEY does not decode
  apply-update LIBRARY UPDATE [--allupdate] [--allversionupdate]
                                 apply an update file to a library, as the program's
                                 update window does; messages and progress on stderr
  songbook [LIBRARY] OUT.pdf --artist A [--album B] [--paper A4|Letter|A5] [--key KEY]
           [--font-size PT] [--follow]
                                 write the artist's texts (or the album's) as a PDF
                                 songbook: title page, contents, running heads, page
                                 numbers, alphabetical index, bookmarks; body in PT
                                 points (default 11, 10 on A5); --follow runs texts on
                                 without new pages
  songbook [LIBRARY] OUT.pdf --title TEXT|--phrase TEXT [--case] [--paper ...] [--key KEY]
           [--follow]            the same for the texts a search finds, in its order
                                 Without LIBRARY (or --library LIBRARY) the library is
                                 the one the program opens: zelvo.dat beside zelvo-pack,
                                 in $XDG_DATA_HOME/zelvo/, then in $XDG_DATA_DIRS/zelvo/.
                                 OUT "-" writes the PDF to stdout. An OUT that is the
                                 library, or exists and is not a regular file, is
                                 refused; so is a KEY the texts do not decode with
  import LIBRARY SOURCE... [--artist A] [--album B] [--format auto|chordpro|openlyrics|text]
         [--new] [--key KEY]
                                 put the songs of files and folders (read recursively;
                                 links are followed only within the folder named) into
                                 the library in one write; --new creates LIBRARY first.
                                 auto takes .cho .chordpro .chopro .crd .pro as ChordPro,
                                 .xml as OpenLyrics, .txt as plain text. A or B serve the
                                 songs whose files name no artist or album. Every file
                                 refused is named with its line and reason (exit 1)
  export LIBRARY DIR --format chordpro|openlyrics|text [--artist A [--album B]] [--key KEY]
                                 write the texts (all, the artist's or the album's) as
                                 DIR/ARTIST/ALBUM/TRACK.cho, .xml or .txt (UTF-8); an
                                 existing file is never replaced

Entry names: build-library, build-update, extract and the update check accept only names
that are not empty, have no empty part (no leading, trailing or doubled "/"), no part "."
or "..", and no control character (CR and LF among them), "\" or ":".

The entry "sha256" of an update holds the SHA-256 digest (64 lower-case hex digits and
CR LF) of the update's other entries in directory order, each as its name, a zero byte,
its length (4 bytes, little-endian) and its bytes. An update whose digest does not match
is refused as damaged; one without it is applied as before, with a note that it could not
be checked. A digest shows damage on the way, not who made the file: it is no signature.

Entry names are given in UTF-8 and stored in windows-1251. KEY defaults to the
program's text key. Exit codes: 0 success, 1 failure, 2 wrong usage.
)";

using Command = int (*)(const zelvo::pack::Args&);

// The table is built once, on the first call, as a function-local static. Names are matched
// exactly, so "List" or "--list" is an unknown command.
const std::map<std::string, Command>& Commands() {
  using namespace zelvo::pack;
  // Each entry points to a function that takes the arguments after the command name and returns
  // the exit status.
  static const std::map<std::string, Command> commands = {
      {"create", CreateCommand}, {"list", ListCommand},     {"cat", CatCommand},
      {"extract", ExtractCommand}, {"add", AddCommand},     {"delete", DeleteCommand},
      {"verify", VerifyCommand}, {"build-library", BuildLibraryCommand}, {"search", SearchCommand}, {"index", IndexCommand},
      {"build-update", BuildUpdateCommand}, {"apply-update", ApplyUpdateCommand}, {"songbook", SongbookCommand},
      {"import", ImportCommand}, {"export", ExportCommand}};
  return commands;
}

}  // namespace

// The exit status is 0 for help, and the command's own return value when it runs. It is 2 for no
// arguments, an unknown command or a UsageError, and 1 for any other std::exception.
int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) the write fails with EFBIG and its message, instead
  // of the signal ending the tool with a half-written file and nothing said.
  std::signal(SIGXFSZ, SIG_IGN);
  // The program name is dropped, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments at all, usage goes to stderr with exit 2, the same as for any other wrong
  // usage.
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // Help is recognised only in first place. "zelvo-pack list --help" reaches the list command with
  // "--help" as its argument.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return 0;
  }
  // The lookup happens outside the try, but an unknown name is thrown inside it, so it takes the
  // same path as other usage errors.
  const auto command = Commands().find(args[0]);
  try {
    if (command == Commands().end()) throw zelvo::pack::UsageError("unknown command \"" + args[0] + "\"");
    // The command sees only the arguments after its own name, and its return value becomes the
    // exit status.
    return command->second(std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const zelvo::pack::UsageError& e) {
    // This handler comes ahead of std::exception, so wrong usage gets the usage text and exit 2
    // instead of a one-line message and exit 1.
    std::cerr << "zelvo-pack: " << e.what() << "\n\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    // Any other failure prints one line prefixed with the tool's name and exits 1, without
    // repeating the usage text.
    std::cerr << "zelvo-pack: " << e.what() << "\n";
    return 1;
  }
}
