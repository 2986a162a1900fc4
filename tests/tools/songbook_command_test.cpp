// zelvo-pack songbook on the demo library, its PDF files read back with poppler's tools and
// pypdf: pages, paper, contents naming the pages the texts stand on, bookmarks, embedded
// fonts and Cyrillic that extracts as it was written.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "built_demo_library.h"
#include "pack_runner.h"
#include "support/pdf_reader.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPushkin = "Александр Пушкин";

class SongbookCommand : public BuiltDemoLibrary {
 protected:
  const TempFolder out_;
};

// The contents' lines "title ... album ... page" of the pages from 2 to before `firstText`.
std::map<std::string, int> ContentsPages(const fs::path& pdf, int firstText) {
  static const std::regex line(R"(^(\S.*?\S)\s{2,}.*\s(\d+)$)");
  std::map<std::string, int> pages;
  for (int page = 2; page < firstText; ++page) {
    for (const std::string& text : test::NonEmptyLines(test::PdfPageText(pdf, page))) {
      std::smatch match;
      if (std::regex_match(text, match, line)) pages[match[1]] = std::stoi(match[2]);
    }
  }
  return pages;
}

TEST_F(SongbookCommand, ArtistBookHasContentsBookmarksFontsAndText) {
  const fs::path pdf = out_ / "book.pdf";
  const PackRun run = RunPack({"songbook", Library(), pdf.string(), "--artist", kPushkin});
  ASSERT_EQ(run.Code, 0) << run.Err;

  const test::PdfInfo info = test::ReadPdfInfo(pdf);
  EXPECT_EQ(info.Pages, 10);  // title, contents, eight texts
  EXPECT_EQ(info.PageSize, "595 x 842 pts (A4)");
  EXPECT_EQ(info.Title, kPushkin);

  const std::vector<std::string> titlePage = test::NonEmptyLines(test::PdfPageText(pdf, 1));
  ASSERT_GE(titlePage.size(), 2u);
  EXPECT_NE(titlePage[0].find(kPushkin), std::string::npos);

  // Every text's title opens the page the contents name, albums in the order of years.
  const std::map<std::string, int> contents = ContentsPages(pdf, 3);
  ASSERT_EQ(contents.size(), 8u);
  for (const auto& [title, page] : contents) {
    SCOPED_TRACE(title);
    const std::vector<std::string> lines = test::NonEmptyLines(test::PdfPageText(pdf, page));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(title.ends_with(lines.front())) << lines.front();  // "01. Зимний вечер" is "Зимний вечер"
    EXPECT_EQ(lines.back(), std::to_string(page));                 // the footer
  }
  EXPECT_EQ(contents.at("01. Зимний вечер"), 3);
  EXPECT_EQ(contents.at("Узник"), 10);

  // Cyrillic extracts exactly as the source has it, ё included.
  EXPECT_NE(test::PdfPageText(pdf, 3).find("Буря мглою небо кроет,\nВихри снежные крутя;"), std::string::npos);

  const std::vector<std::string> outline = test::ReadPdfOutline(pdf);
  ASSERT_EQ(outline.size(), 12u);
  EXPECT_EQ(outline[0], std::string("0\t") + kPushkin + "\t3");
  EXPECT_EQ(outline[1], "1\tЗимний вечер\t3");
  EXPECT_EQ(outline[2], "2\t01. Зимний вечер\t3");
  EXPECT_EQ(outline[11], "2\tУзник\t10");

  const std::vector<test::PdfFont> fonts = test::ReadPdfFonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const test::PdfFont& font : fonts) {
    EXPECT_TRUE(font.Embedded) << font.Name;
    EXPECT_TRUE(font.HasUnicodeMap) << font.Name;
  }
}

TEST_F(SongbookCommand, PaperSizesAndAlbumBooks) {
  struct Case {
    std::vector<std::string> options;
    std::string pageSize;
    int pages;
  };
  const Case cases[] = {
      {{"--paper", "Letter"}, "612 x 792 pts (letter)", 10},
      {{"--paper", "A5", "--album", "Романсы"}, "420 x 595 pts (A5)", 5},
      {{"--album", "Романсы", "--follow"}, "595 x 842 pts (A4)", 4},  // the third runs over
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

}  // namespace
}  // namespace zelvo::testing
