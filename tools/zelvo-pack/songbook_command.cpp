// zelvo-pack songbook: an artist's or an album's texts as a PDF songbook, as the program
// makes it, without the window. Drawing needs Qt's GUI module, run without a screen.
#include <QGuiApplication>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/songbook/book_plan.h"
#include "core/text/cp1251.h"
#include "find_library.h"
#include "open_archive.h"
#include "pack_search.h"
#include "source_text.h"
#include "ui/print/songbook_pdf.h"

namespace zelvo::pack {
namespace {

std::string WindowsName(const std::string& utf8, const char* what) {
  if (!FirstMisfit(utf8).empty())
    throw PackError(std::string(what) + " holds " + FirstMisfit(utf8) + ", which does not fit windows-1251");
  return Utf8ToCp1251(utf8);
}

// The body size of --font-size, or the one the paper reads well in.
double FontSizeOf(const ParsedArgs& parsed, print::Paper paper) {
  const std::optional<std::string> given = parsed.Value("--font-size");
  if (!given) return print::DefaultFontSize(paper);
  size_t used = 0;
  double size = 0;
  try {
    size = std::stod(*given, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != given->size() || !(size >= print::kSmallestFontSize && size <= print::kLargestFontSize))
    throw UsageError("--font-size takes points from 6 to 48");
  return size;
}

// The book's look without the user's settings: the program's default font, black on white.
print::BookStyle DefaultStyle(bool follow, double fontSize) {
  FontTP font;
  font.FontName = std::string(kDefFontName);
  print::BookStyle style = print::StyleFromFont(font, true);
  style.FontSize = fontSize;
  style.EachTextOnNewPage = !follow;
  return style;
}

// The rows of the search, in the order found, as the search window lists them.
songbook::BookPlan SearchBook(const TPAKFile& archive, const search::SearchRequest& search, const std::string& query) {
  std::vector<tlist> rows;
  RunPackSearch(archive, search, [&rows](const search::SearchLibrary& library, std::span<const std::uint32_t> found) {
    for (const std::uint32_t index : found) {
      const search::Candidate& c = library.Candidates()[index];
      rows.push_back({library.Artists()[c.artist], library.Albums()[c.album], std::string(library.TrackName(c)), {}});
    }
  });
  return songbook::ComposeSearchBook(archive, SortedTextList(), rows, query);
}

songbook::BookPlan ArtistOrAlbumBook(const TPAKFile& archive, const ParsedArgs& parsed) {
  const std::optional<std::string> artist = parsed.Value("--artist");
  if (!artist) throw UsageError("songbook needs --artist NAME, --title TEXT or --phrase TEXT");
  const std::string artistName = WindowsName(*artist, "the artist");
  const SortedTextList noneHidden;
  return parsed.Value("--album")
             ? songbook::ComposeAlbumBook(archive, noneHidden, artistName, WindowsName(*parsed.Value("--album"), "the album"))
             : songbook::ComposeArtistBook(archive, noneHidden, artistName);
}

// The library named (LIBRARY OUT or --library), else the program's own.
std::string LibraryOf(const ParsedArgs& parsed) {
  const std::optional<std::string> named = parsed.Value("--library");
  if (parsed.PositionalCount() == 2) {
    if (named) throw UsageError("give the library either as LIBRARY or with --library, not both");
    return parsed.Positional(0);
  }
  return named ? *named : FindProgramLibrary();
}

// "-" writes the book to standard output, which must not be a terminal; nothing else does.
bool ToStandardOutput(const std::string& output) {
  if (output != "-") return false;
  if (::isatty(STDOUT_FILENO)) throw PackError("will not write a PDF file to a terminal; redirect standard output");
  return true;
}

void RequireTextKey(const TPAKFile& archive, const songbook::BookPlan& plan, const std::string& key) {
  const std::optional<songbook::BookItem> undecoded = songbook::FirstUndecodedText(archive, plan, key);
  if (!undecoded) return;
  throw PackError("the texts do not decode with the text key \"" + key + "\" (the first: \"" +
                  Cp1251ToUtf8(songbook::EntryOf(*undecoded)) + "\"); give the library's key with --key");
}

}  // namespace

int SongbookCommand(const Args& args) {
  const ParsedArgs parsed(
      args,
      {{"--library", "--artist", "--album", "--paper", "--font-size", "--key", "--title", "--phrase"}, {"--follow", "--case"}},
      1, 2);
  const std::optional<search::SearchRequest> search = SearchRequestFrom(parsed);
  if (search && parsed.Value("--artist")) throw UsageError("give either --artist or a search, not both");
  const std::optional<print::Paper> paper = print::PaperFromName(parsed.Value("--paper").value_or("A4"));
  if (!paper) throw UsageError("--paper takes A4, Letter or A5");
  const double fontSize = FontSizeOf(parsed, *paper);

  const std::string output = parsed.Positional(parsed.PositionalCount() - 1);
  const bool toStandardOutput = ToStandardOutput(output);
  const std::string library = LibraryOf(parsed);

  TPAKFile archive;
  OpenOrFail(archive, library, OpenMode::ReadOnly);
  // Refused before the book is composed: no time is spent on a book that cannot be written.
  if (!toStandardOutput) RequireOutputTarget(output, print::LibraryFileId(archive));
  print::SongbookRequest request;
  request.Archive = &archive;
  request.TextKey = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  request.Plan = search ? SearchBook(archive, *search, search->Query) : ArtistOrAlbumBook(archive, parsed);
  if (request.Plan.TextCount() == 0) throw PackError("no texts for this book in " + library);
  RequireTextKey(archive, request.Plan, request.TextKey);
  request.Style = DefaultStyle(parsed.Flag("--follow"), fontSize);
  request.PaperSize = *paper;

  // Fonts come from the system's font configuration; no screen is needed.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "zelvo-pack";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  const int pages = toStandardOutput ? print::WriteSongbookPdfTo(request, STDOUT_FILENO, "standard output", {})
                                     : print::WriteSongbookPdf(request, output, {});
  // With the book on standard output, what was done goes to the error output.
  (toStandardOutput ? std::cerr : std::cout) << "wrote " << (toStandardOutput ? "standard output" : output) << ": "
                                             << request.Plan.TextCount() << " texts, " << pages << " pages\n";
  return 0;
}

}  // namespace zelvo::pack
