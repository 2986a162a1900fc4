// zelvo-pack songbook on the demo library, its PDF files read back with poppler's tools and
// pypdf: pages, paper, contents naming the pages the texts stand on, bookmarks, embedded
// fonts and Cyrillic that extracts as it was written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "built_demo_library.h"
#include "pack_runner.h"
#include "support/pdf_reader.h"
#include "support/small_disk.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPushkin = "Александр Пушкин";

class SongbookCommand : public BuiltDemoLibrary {
 protected:
  const TempFolder out_;
};

// "title ... page" rows of the contents or the index on pages [first, last]: the first line
// of each row (an album wrapped under it continues without a number).
std::map<std::string, int> RowPages(const fs::path& pdf, int first, int last) {
  static const std::regex row(R"(^(\S.*?\S)(?:\s{2,}.*)?\s{2,}(\d+)$)");
  std::map<std::string, int> pages;
  for (int page = first; page <= last; ++page) {
    for (const std::string& text : test::NonEmptyLines(test::PdfPageText(pdf, page))) {
      std::smatch match;
      if (std::regex_match(text, match, row)) pages[match[1]] = std::stoi(match[2]);
    }
  }
  return pages;
}

// "title<TAB>page" of the outline's entries at `depth`.
std::map<std::string, int> OutlinePages(const fs::path& pdf, int depth) {
  std::map<std::string, int> pages;
  for (const std::string& line : test::ReadPdfOutline(pdf)) {
    const size_t title = line.find('\t');
    const size_t page = line.rfind('\t');
    if (std::stoi(line.substr(0, title)) == depth) pages[line.substr(title + 1, page - title - 1)] = std::stoi(line.substr(page + 1));
  }
  return pages;
}

TEST_F(SongbookCommand, ArtistBookHasContentsBookmarksFontsAndText) {
  const fs::path pdf = out_ / "book.pdf";
  const PackRun run = RunPack({"songbook", Library(), pdf.string(), "--artist", kPushkin});
  ASSERT_EQ(run.Code, 0) << run.Err;

  const test::PdfInfo info = test::ReadPdfInfo(pdf);
  EXPECT_EQ(info.Pages, 11);  // title, contents, eight texts, index
  EXPECT_EQ(info.PageSize, "595 x 842 pts (A4)");
  EXPECT_EQ(info.Title, kPushkin);

  const std::vector<std::string> titlePage = test::NonEmptyLines(test::PdfPageText(pdf, 1));
  ASSERT_GE(titlePage.size(), 2u);
  EXPECT_NE(titlePage[0].find(kPushkin), std::string::npos);

  // Every text's title opens the page the contents name, under the running head; albums in
  // the order of years; the track number of "01. Зимний вечер" is not printed.
  const std::map<std::string, int> contents = RowPages(pdf, 2, 2);
  ASSERT_EQ(contents.size(), 9u);
  EXPECT_EQ(contents.at("Алфавитный указатель"), 11);
  for (const auto& [title, page] : contents) {
    if (page == 11) continue;
    SCOPED_TRACE(title);
    const std::vector<std::string> lines = test::NonEmptyLines(test::PdfPageText(pdf, page));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with(std::string(kPushkin) + " — ")) << lines[0];
    EXPECT_EQ(lines[1], title);
    EXPECT_EQ(lines.back(), std::to_string(page));  // the footer
  }
  EXPECT_EQ(contents.at("Зимний вечер"), 3);
  EXPECT_EQ(contents.at("Узник"), 10);

  // Cyrillic extracts exactly as the source has it, ё included.
  EXPECT_NE(test::PdfPageText(pdf, 3).find("Буря мглою небо кроет,\n"), std::string::npos);

  const std::vector<std::string> outline = test::ReadPdfOutline(pdf);
  ASSERT_EQ(outline.size(), 13u);
  EXPECT_EQ(outline[0], std::string("0\t") + kPushkin + "\t3");
  EXPECT_EQ(outline[1], "1\tЗимний вечер\t3");
  EXPECT_EQ(outline[2], "2\tЗимний вечер\t3");
  EXPECT_EQ(outline[11], "2\tУзник\t10");
  EXPECT_EQ(outline[12], "0\tАлфавитный указатель\t11");

  const std::vector<test::PdfFont> fonts = test::ReadPdfFonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const test::PdfFont& font : fonts) {
    EXPECT_TRUE(font.Embedded) << font.Name;
    EXPECT_TRUE(font.HasUnicodeMap) << font.Name;
  }
}

// A book of search results on A5 with texts following each other: the contents, the index,
// the bookmarks and the page footers all name the same page for every text; each text
// names its performer; running heads stand on text pages only; titles are larger than
// the body, and the body stands as a centred column.
TEST_F(SongbookCommand, MediumBookAgreesInContentsIndexBookmarksAndFooters) {
  const fs::path pdf = out_ / "found.pdf";
  const PackRun run = RunPack({"songbook", Library(), pdf.string(), "--title", "е", "--paper", "A5", "--follow"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const int pages = test::ReadPdfInfo(pdf).Pages;
  const int indexPage = OutlinePages(pdf, 0).at("Алфавитный указатель");
  ASSERT_GT(pages, 20);

  std::map<std::string, int> artists = OutlinePages(pdf, 0);
  artists.erase("Алфавитный указатель");
  int firstText = pages;
  for (const auto& [artist, page] : artists) firstText = std::min(firstText, page);

  std::vector<std::vector<std::string>> text(static_cast<size_t>(pages) + 1);
  for (int page = 1; page <= pages; ++page) text[static_cast<size_t>(page)] = test::NonEmptyLines(test::PdfPageText(pdf, page));
  std::set<std::string> heads;
  for (int page = firstText; page < indexPage; ++page) {
    const std::string& head = text[static_cast<size_t>(page)].front();
    EXPECT_TRUE(artists.contains(head.substr(0, head.find(" — ")))) << page << ": " << head;
    heads.insert(head);
  }
  for (int page = 2; page <= pages; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(text[static_cast<size_t>(page)].back(), std::to_string(page));  // the footer
    if (page < firstText || page >= indexPage) {
      EXPECT_FALSE(heads.contains(text[static_cast<size_t>(page)].front()));
    }
  }
  EXPECT_EQ(text[2].front(), "Содержание");
  EXPECT_EQ(text[static_cast<size_t>(indexPage)].front(), "Алфавитный указатель");

  const std::map<std::string, int> contents = RowPages(pdf, 2, firstText - 1);
  const std::map<std::string, int> index = RowPages(pdf, indexPage, pages);
  const std::map<std::string, int> bookmarks = OutlinePages(pdf, 2);
  EXPECT_EQ(contents.size(), 25u);  // 24 texts and the index
  EXPECT_EQ(bookmarks.size(), 24u);
  for (const auto& [title, page] : bookmarks) {
    SCOPED_TRACE(title);
    EXPECT_EQ(contents.at(title), page);
    EXPECT_EQ(index.at(title), page);
    const std::vector<std::string>& lines = text[static_cast<size_t>(page)];
    const auto at = std::find(lines.begin(), lines.end(), title);
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    EXPECT_NE(at[1].find(" — "), std::string::npos) << at[1];  // "Исполнитель — Альбом"
  }

  // Titles visibly larger than the body; the body's column is centred, not at the margin.
  std::map<std::string, double> height;
  double leftmost = 1e9;
  for (const test::PdfWord& word : test::ReadPdfWords(pdf)) {
    if (word.Page != firstText) continue;
    height.try_emplace(word.Text, word.Bottom - word.Top);  // "Ветер" of the title comes first
    if (word.Top > 120) leftmost = std::min(leftmost, word.Left);
  }
  EXPECT_GT(height.at("Ветер"), 1.3 * height.at("Песни")) << "title against body";
  EXPECT_GT(leftmost, 60) << "a centred column stands away from the 43-point margin";
}

TEST_F(SongbookCommand, PaperSizesAndAlbumBooks) {
  struct Case {
    std::vector<std::string> options;
    std::string pageSize;
    int pages;
  };
  const Case cases[] = {
      {{"--paper", "Letter"}, "612 x 792 pts (letter)", 11},
      {{"--paper", "A5", "--album", "Романсы"}, "420 x 595 pts (A5)", 6},
      {{"--album", "Романсы", "--follow"}, "595 x 842 pts (A4)", 5},  // the second would be split: a new page
      {{"--album", "Романсы", "--follow", "--font-size", "24"}, "595 x 842 pts (A4)", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageSize);
    const fs::path pdf = out_ / "book.pdf";
    std::vector<std::string> args = {"songbook", Library(), pdf.string(), "--artist", kPushkin};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const PackRun run = RunPack(args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    const test::PdfInfo info = test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.PageSize, c.pageSize);
    EXPECT_EQ(info.Pages, c.pages);
  }
}

// A search's book holds the texts the search finds, under its query on the title page.
TEST_F(SongbookCommand, SearchBooksHoldWhatTheSearchFinds) {
  const fs::path pdf = out_ / "found.pdf";
  const PackRun run = RunPack({"songbook", Library(), pdf.string(), "--phrase", "мороз и солнце"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::string titlePage = test::PdfPageText(pdf, 1);
  EXPECT_NE(titlePage.find("Результаты поиска"), std::string::npos) << titlePage;
  EXPECT_NE(titlePage.find("мороз и солнце"), std::string::npos) << titlePage;
  EXPECT_NE(test::PdfPageText(pdf, 3).find("Мороз и солнце; день чудесный!"), std::string::npos);

  EXPECT_EQ(RunPack({"songbook", Library(), pdf.string(), "--title", "zzzz"}).Code, 1);
  EXPECT_EQ(RunPack({"songbook", Library(), pdf.string(), "--title", "зим", "--artist", kPushkin}).Code, 2);
}

TEST_F(SongbookCommand, RefusesWrongUseAndLeavesNoFile) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string pdf = (out_ / "book.pdf").string();
  const Case cases[] = {
      {{"songbook", Library(), pdf}, 2},
      {{"songbook", Library(), pdf, "--artist", kPushkin, "--paper", "B5"}, 2},
      {{"songbook", Library(), pdf, "--artist", kPushkin, "--font-size", "5"}, 2},
      {{"songbook", Library(), pdf, "--artist", kPushkin, "--font-size", "11pt"}, 2},
      {{"songbook", Library(), pdf, "--artist", "Никто"}, 1},
      {{"songbook", (out_ / "missing.dat").string(), pdf, "--artist", kPushkin}, 1},
  };
  for (const Case& c : cases) {
    const PackRun run = RunPack(c.args);
    EXPECT_EQ(run.Code, c.code) << c.args.back() << run.Err;
    EXPECT_FALSE(run.Err.empty());
  }
  EXPECT_TRUE(fs::is_empty(out_.Path()));
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Where a book must not or cannot go: the library, a link to it, anything but a regular
// file, a full disk (for the book or for its drawing), a folder the user may not write. Each
// ends with exit code 1 and the reason before the file there is touched, and leaves no
// temporary file; "-" alone writes the book to standard output.
TEST_F(SongbookCommand, OutputTargets) {
  const std::string pushkinArgs[] = {"--artist", kPushkin};
  const fs::path library = out_ / "lib.dat";
  fs::copy_file(Library(), library);
  fs::create_symlink("lib.dat", out_ / "link.pdf");
  fs::create_hard_link(library, out_ / "hard.pdf");
  ASSERT_EQ(::mkfifo((out_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(out_ / "folder");
  const std::string oldBook = "%PDF-1.4 an older good book";

  struct Case {
    std::string name;
    std::string output;
    std::vector<std::string> prefix;
    int code;
    std::string message;  // in the error output
    fs::path kept;        // a file that must stay as it was
  };
  std::vector<Case> cases = {
      {"the library", library.string(), {}, 1, "is the library itself", library},
      {"a link to the library", (out_ / "link.pdf").string(), {}, 1, "is the library itself", library},
      {"a hard link to the library", (out_ / "hard.pdf").string(), {}, 1, "is the library itself", library},
      {"a device", "/dev/null", {}, 1, "is a character device, not a regular file", {}},
      {"a FIFO", (out_ / "fifo").string(), {}, 1, "is a FIFO (named pipe), not a regular file", {}},
      {"a folder", (out_ / "folder").string(), {}, 1, "is a folder, not a regular file", {}},
  };

  const test::SmallDisk disk(out_ / "disk");
  const test::SmallDisk drawing(out_ / "drawing");
  if (disk.Mounted() && drawing.Mounted()) {
    WriteFile(out_ / "disk" / "old.pdf", oldBook);
    disk.Fill(4096);
    drawing.Fill(4096);
    cases.push_back({"a full disk", (out_ / "disk" / "old.pdf").string(), {}, 1, "No space left on device",
                     out_ / "disk" / "old.pdf"});
    cases.push_back({"a full disk for the drawing", (out_ / "drawn.pdf").string(),
                     {"env", "TMPDIR=" + (out_ / "drawing").string()}, 1, "No space left on device", {}});
  } else {
    std::cerr << "not root: no small disk mounted, the full-disk cases are skipped\n";
  }

  // An ordinary user: root may write anywhere.
  const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  if (::geteuid() == 0 && RunPack({"--help"}, asNobody).Code == 0) {
    fs::permissions(out_.Path(), fs::perms::all);
    fs::permissions(library, fs::perms::owner_read | fs::perms::others_read);
    fs::create_directory(out_ / "read-only");
    WriteFile(out_ / "read-only" / "old.pdf", oldBook);
    fs::permissions(out_ / "read-only" / "old.pdf", fs::perms::all);
    cases.push_back({"a read-only folder", (out_ / "read-only" / "new.pdf").string(), asNobody, 1,
                     "cannot make a file in the folder \"" + (out_ / "read-only").string() + "\": Permission denied", {}});
    cases.push_back({"a writable file in a read-only folder", (out_ / "read-only" / "old.pdf").string(), asNobody, 1,
                     "Permission denied", out_ / "read-only" / "old.pdf"});
  } else {
    std::cerr << "not root or no setpriv: the read-only folder cases are skipped\n";
  }
  cases.push_back({"standard output", "-", {}, 0, "wrote standard output: 8 texts", {}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<std::string> before = Names(out_.Path());
    const std::string keptBytes = c.kept.empty() ? "" : ReadFile(c.kept);
    const PackRun run = RunPack({"songbook", library.string(), c.output, pushkinArgs[0], pushkinArgs[1]}, c.prefix);
    EXPECT_EQ(run.Code, c.code) << run.Err;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    if (!c.kept.empty()) {
      EXPECT_EQ(ReadFile(c.kept), keptBytes);
    }
    EXPECT_EQ(Names(out_.Path()), before);
    EXPECT_EQ(run.Out.starts_with("%PDF-"), c.code == 0) << run.Out.substr(0, 20);
  }
  EXPECT_TRUE(fs::is_fifo(out_ / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  if (disk.Mounted()) {
    EXPECT_EQ(Names(out_ / "disk"), (std::set<std::string>{"filler", "old.pdf"}));
    for (const std::string& name : Names(out_ / "drawing")) EXPECT_FALSE(name.starts_with("zelvo-songbook")) << name;
  }
}

// A key other than the library's turns the texts into noise: the book is refused.
TEST_F(SongbookCommand, WrongTextKeyIsRefused) {
  const fs::path pdf = out_ / "book.pdf";
  for (const std::string key : {"wrong", "CHARD", "chare"}) {
    const PackRun run = RunPack({"songbook", Library(), pdf.string(), "--artist", kPushkin, "--key", key});
    EXPECT_EQ(run.Code, 1) << key;
    EXPECT_NE(run.Err.find("the texts do not decode with the text key \"" + key + "\""), std::string::npos) << run.Err;
  }
  EXPECT_TRUE(fs::is_empty(out_.Path()));
  EXPECT_EQ(RunPack({"songbook", Library(), pdf.string(), "--artist", kPushkin, "--key", "chard"}).Code, 0);
}

// Without LIBRARY the library is the one the program would open: here the user's own copy.
TEST_F(SongbookCommand, FindsTheLibraryAsTheProgramDoes) {
  fs::create_directories(out_ / "data" / "zelvo");
  fs::copy_file(Library(), out_ / "data" / "zelvo" / "zelvo.dat");
  const std::vector<std::string> userData = {"env", "XDG_DATA_HOME=" + (out_ / "data").string(),
                                             "XDG_DATA_DIRS=" + (out_ / "none").string()};
  const std::vector<std::string> nowhere = {"env", "XDG_DATA_HOME=" + (out_ / "none").string(),
                                            "XDG_DATA_DIRS=" + (out_ / "none").string()};
  const std::string pdf = (out_ / "book.pdf").string();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> prefix;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{"songbook", pdf, "--artist", kPushkin}, userData, 0, ""},
      {{"songbook", pdf, "--artist", kPushkin, "--library", Library()}, nowhere, 0, ""},
      {{"songbook", pdf, "--artist", kPushkin}, nowhere, 1, (out_ / "none" / "zelvo" / "zelvo.dat").string()},
      {{"songbook", Library(), pdf, "--artist", kPushkin, "--library", Library()}, nowhere, 2, "not both"},
  };
  for (const Case& c : cases) {
    const PackRun run = RunPack(c.args, c.prefix);
    EXPECT_EQ(run.Code, c.code) << run.Err;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    if (c.code == 0) {
      EXPECT_EQ(test::ReadPdfInfo(pdf).Pages, 11);
    }
    fs::remove(pdf);
  }
}

}  // namespace
}  // namespace zelvo::testing
