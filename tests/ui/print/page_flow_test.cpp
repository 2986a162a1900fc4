// How texts fall on pages, read back from the PDF with poppler as a reader meets them.
// One table: a text with a title of 1 to 8 lines and two stanzas of 1 to 12 lines each,
// following a filler text that leaves it every position near a page's foot. For each case:
// a stanza of up to 8 lines is never split, a longer one only with two lines or more on
// each side; the title stays whole and with its first stanza; a text that fits on a page
// is not split; no blank gap opens a title, at the top of a page or under the last text.
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

#include <map>

#include "support/pdf_reader.h"
#include "support/temp_folder.h"
#include "ui/print/page_flow.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

using songbook::LineRole;
using songbook::PrintLine;
namespace fs = std::filesystem;

constexpr int kLongestStanza = 12;
constexpr int kLongestTitle = 8;
constexpr int kPositions = 16;  // the filler's lengths, up to one that ends at the page's foot

struct Case {
  int Id = 0;
  int TitleLines = 0;
  int StanzaLines = 0;
  int FillerLines = 0;
  bool FitsAlone = false;
};

std::string Label(const Case& c, char part, int line) { return "K" + std::to_string(c.Id) + part + std::to_string(line); }

std::vector<PrintLine> Stanza(const Case& c, char part, int lines) {
  std::vector<PrintLine> stanza;
  for (int i = 1; i <= lines; ++i) stanza.push_back({LineRole::Verse, Label(c, part, i), i == lines});
  return stanza;
}

class PageFlowTest : public QObject {
  Q_OBJECT

 private slots:
  // A row for each length of the title, so that each has its own time.
  void StanzasAndTitlesKeepTogetherAtEveryPositionNearAPageFoot_data() {
    QTest::addColumn<int>("titleLines");
    for (int lines = 1; lines <= kLongestTitle; ++lines) QTest::addRow("title of %d lines", lines) << lines;
  }

  void StanzasAndTitlesKeepTogetherAtEveryPositionNearAPageFoot() {
    QFETCH(int, titleLines);
    CheckTitlesOf(titleLines);
  }

 private:
  // A title of `lines` words, each wider than half the page: one word a line.
  std::string Title(const Case& c, int lines, const QPdfWriter& writer, const print::BookStyle& style) const {
    const QFontMetricsF metrics(print::PageFlow::TitleFont(style), &writer);
    std::string title;
    for (int i = 1; i <= lines; ++i) {
      std::string word = Label(c, 'T', i);
      while (metrics.horizontalAdvance(QString::fromStdString(word)) < 0.6 * writer.width()) word += 'W';
      title += (i > 1 ? " " : "") + word;
    }
    return title;
  }

  void CheckTitlesOf(int titleLines) {
    const test::TempFolder dir;
    const fs::path file = dir / "flow.pdf";
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QSizeF(100, 115), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    print::BookStyle style;
    style.FontFamily = QStringLiteral("Liberation Sans");
    style.FontSize = 10;
    style.EachTextOnNewPage = false;
    const int fit = static_cast<int>(print::PageFlow::BodyHeight(writer, style) / print::PageFlow::LineHeight(writer, style));
    // An eight-line title and a stanza of eight fit on a page, as on any paper a book uses.
    QVERIFY(fit > 22);

    std::vector<Case> cases;
    QPainter painter(&writer);
    int page = 1;
    for (int stanza = 1; stanza <= kLongestStanza; ++stanza) {
      for (int filler = fit - 3 - kPositions; filler <= fit - 3; ++filler) {
        Case c{static_cast<int>(cases.size()), titleLines, stanza, filler, false};
        std::vector<PrintLine> before = {{LineRole::Title, Label(c, 'F', 0), false}};
        if (filler > 0) before.push_back({LineRole::Gap, {}, false});
        for (PrintLine& line : Stanza(c, 'f', filler)) before.push_back(line);
        std::vector<PrintLine> text = {{LineRole::Title, Title(c, titleLines, writer, style), false}, {LineRole::Gap, {}, false}};
        for (PrintLine& line : Stanza(c, 'a', stanza)) text.push_back(line);
        text.push_back({LineRole::Gap, {}, false});
        for (PrintLine& line : Stanza(c, 'b', stanza)) text.push_back(line);

        print::PageFlow alone(writer, nullptr, style, 1);
        alone.AddText(text);
        c.FitsAlone = alone.Finish() == 1;
        if (!cases.empty()) writer.newPage();
        print::PageFlow flow(writer, &painter, style, page);
        flow.AddText(before);
        flow.AddText(text);
        page += flow.Finish();
        cases.push_back(c);
      }
    }
    painter.end();

    std::map<std::string, test::PdfWord> words;
    for (test::PdfWord& word : test::ReadPdfWords(file)) {
      std::string key = word.Text;
      while (!key.empty() && key.back() == 'W') key.pop_back();
      words[key] = std::move(word);
    }
    const double lineHeight = print::PageFlow::LineHeight(writer, style) * 72 / writer.resolution();
    const auto pageOf = [&](const std::string& label) { return words.count(label) ? words.at(label).Page : -1; };
    for (const Case& c : cases) Check(c, words, pageOf, lineHeight);
  }

  template <typename PageOf>
  void Check(const Case& c, const std::map<std::string, test::PdfWord>& words, const PageOf& pageOf,
             double lineHeight) {
    const std::string what = "title of " + std::to_string(c.TitleLines) + " lines, stanzas of " +
                             std::to_string(c.StanzaLines) + ", after " + std::to_string(c.FillerLines) + " lines: ";
    const int fillerPage = pageOf(Label(c, 'F', 0));
    QVERIFY2(fillerPage > 0 && (c.FillerLines == 0 || pageOf(Label(c, 'f', c.FillerLines)) == fillerPage), what.c_str());

    // The title: whole, one word a line, on the page of the first stanza's first line.
    const int titlePage = pageOf(Label(c, 'T', 1));
    QVERIFY2(titlePage > 0, (what + "no title").c_str());
    for (int i = 1; i <= c.TitleLines; ++i) {
      QVERIFY2(pageOf(Label(c, 'T', i)) == titlePage, (what + "title split").c_str());
      if (i > 1) QVERIFY2(words.at(Label(c, 'T', i)).Top > words.at(Label(c, 'T', i - 1)).Top, (what + "title line").c_str());
    }
    QVERIFY2(pageOf(Label(c, 'a', 1)) == titlePage, (what + "title parted from its first stanza").c_str());

    // Stanzas: whole up to eight lines, else two lines or more on each page they span.
    for (const char part : {'a', 'b'}) {
      std::map<int, int> perPage;
      for (int i = 1; i <= c.StanzaLines; ++i) ++perPage[pageOf(Label(c, part, i))];
      QVERIFY2(!perPage.contains(-1), (what + "a line is missing").c_str());
      if (c.StanzaLines <= print::PageFlow::kWholeStanza) QVERIFY2(perPage.size() == 1, (what + "short stanza split").c_str());
      for (const auto& [page, lines] : perPage)
        QVERIFY2(perPage.size() == 1 || lines >= print::PageFlow::kLinesOnEachSide,
                 (what + "page " + std::to_string(page) + " holds " + std::to_string(lines) + " line").c_str());
    }
    if (c.FitsAlone) QVERIFY2(pageOf(Label(c, 'b', c.StanzaLines)) == titlePage, (what + "a text of one page split").c_str());

    // No blank gap before the title: at a page's top it stands where the filler's title
    // stood; under the filler, one body line below it.
    const test::PdfWord& title = words.at(Label(c, 'T', 1));
    if (titlePage != fillerPage) {
      QVERIFY2(std::abs(title.Top - words.at(Label(c, 'F', 0)).Top) < 0.5, (what + "gap at the page's top").c_str());
    } else {
      const std::string last = c.FillerLines == 0 ? Label(c, 'F', 0) : Label(c, 'f', c.FillerLines);
      QVERIFY2(title.Top - words.at(last).Bottom < 2 * lineHeight, (what + "gap under the last text").c_str());
    }
  }
};

}  // namespace
}  // namespace zelvo

QTEST_MAIN(zelvo::PageFlowTest)
#include "page_flow_test.moc"
