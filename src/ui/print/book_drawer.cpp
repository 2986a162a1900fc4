/*
 * Lays a songbook out twice on a paged device: Measure runs every section with no painter to learn
 * page numbers, then Draw runs the same sections again with a painter. Flow is shared by both
 * passes and gives each plan item its page, filling heading pages once the next text's page is
 * known and rebuilding the index entries each time. The contents are sized in Measure with
 * placeholder pages, so the texts can start after them, and drawn in Draw with the measured pages.
 * Step counts items across both passes for the progress callback.
 */
#include "ui/print/book_drawer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "core/library/catalogue/text_entries.h"
#include "core/library/catalogue/track_text.h"
#include "core/songbook/book_outline.h"
#include "core/songbook/printed_title.h"
#include "ui/print/page_flow.h"
#include "ui/print/table_pages.h"
#include "ui/print/text_wrap.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

using songbook::BookKind;
using songbook::ItemKind;
using songbook::LineRole;

constexpr double kSourceColumn = 0.32;  // the share of the contents' width the albums take

QString IndexCaption() { return QStringLiteral("Алфавитный указатель"); }

}  // namespace

BookDrawer::BookDrawer(const TPAKFile& archive, std::string textKey, const songbook::BookPlan& plan,
                       const BookStyle& style, BookProgress progress)
    : archive_(archive), textKey_(std::move(textKey)), plan_(plan), style_(style), progress_(std::move(progress)) {}

// Front matter is the title page and the contents; a book of kind Text starts straight with its
// texts.
bool BookDrawer::HasFrontMatter() const { return plan_.Kind != BookKind::Text; }

// An index is made only for more than one text.
bool BookDrawer::HasIndex() const { return plan_.TextCount() > 1; }

void BookDrawer::Step() {
  ++done_;
  // Each item is counted once per pass: for 40 items the total is 80, the measuring pass reporting
  // 1 to 40 and the drawing pass 41 to 80.
  const int total = 2 * static_cast<int>(plan_.Items.size());
  // With no callback the book never stops; a false answer throws out of whichever pass is running.
  if (progress_ && !progress_(done_, total)) throw BookCancelled();
}

std::vector<songbook::PrintLine> BookDrawer::ReadPrintLines(const songbook::BookItem& item) const {
  // A text that cannot be read is printed from empty lines rather than stopping the book.
  const std::optional<Lines> stored = songbook::ReadItemLines(archive_, item, textKey_);
  std::vector<songbook::PrintLine> lines =
      songbook::PrintLines(ParseTrackText(stored.value_or(Lines{})), songbook::PrintedTitle(item.Title));
  // Texts of many artists name theirs under the title.
  if (plan_.Kind == BookKind::Search)
    lines.insert(lines.begin() + 1, {LineRole::Info, songbook::SourceOf(plan_, item), false});
  return lines;
}

std::vector<int> BookDrawer::Flow(QPagedPaintDevice& device, QPainter* painter, int firstPage) {
  PageFlow flow(device, painter, style_, firstPage, HasFrontMatter());
  std::vector<int> pages;
  pages.reserve(plan_.Items.size());
  indexed_.clear();
  // Headings get a placeholder page of 0 and wait here until the next text gives them its page.
  size_t headingsWaiting = 0;
  for (const songbook::BookItem& item : plan_.Items) {
    if (item.Kind == ItemKind::Heading) {
      flow.AddHeading(FromCp1251(item.Title));
      pages.push_back(0);
      ++headingsWaiting;
    } else {
      flow.SetRunningHead(FromCp1251(item.Artist) + QStringLiteral(" — ") + FromCp1251(item.AlbumTitle));
      const std::vector<songbook::PrintLine> lines = ReadPrintLines(item);
      const int page = flow.AddText(lines);
      // A heading stands on the page of the text it heads.
      std::fill(pages.end() - static_cast<std::ptrdiff_t>(headingsWaiting), pages.end(), page);
      headingsWaiting = 0;
      pages.push_back(page);
      const auto firstLine = std::find_if(lines.begin(), lines.end(),
                                          [](const songbook::PrintLine& line) { return songbook::IsBodyLine(line.Role); });
      // The index keeps the title (the first print line), the first body line or nothing when
      // there is none, and the text's page.
      if (HasIndex()) indexed_.push_back({lines.front().Text, firstLine == lines.end() ? std::string() : firstLine->Text, page});
    }
    Step();
  }
  // Finish gives the pages the texts used: with firstPage 4 and 10 pages, the last text page is
  // 13.
  lastTextPage_ = firstPage - 1 + flow.Finish();
  // Headings left with no text after them take the last text page, or the first text page when
  // there were no texts, so none keeps 0.
  std::fill(pages.end() - static_cast<std::ptrdiff_t>(headingsWaiting), pages.end(), std::max(firstPage, lastTextPage_));
  return pages;
}

std::vector<int> BookDrawer::Measure(QPagedPaintDevice& device) {
  done_ = 0;
  indexPage_ = 0;
  // The contents are sized before the texts' pages are known, with zeros for every item, because
  // those pages depend on how many pages the contents take.
  contentsPages_ = HasFrontMatter() ? Contents(device, nullptr, std::vector<int>(plan_.Items.size())) : 0;
  // Page 1 is the title page and the contents start on page 2: with two contents pages the texts
  // start on page 4.
  const int firstPage = HasFrontMatter() ? 2 + contentsPages_ : 1;
  std::vector<int> pages = Flow(device, nullptr, firstPage);
  pageCount_ = lastTextPage_;
  if (HasIndex()) {
    // The index begins on the page after the last text, and its pages are added to the count.
    indexPage_ = lastTextPage_ + 1;
    pageCount_ += Index(device, nullptr);
  }
  return pages;
}

std::optional<std::vector<int>> BookDrawer::MeasureAndDraw(QPagedPaintDevice& device) {
  std::vector<int> itemPages = Measure(device);
  QPainter painter;
  // The measurement is already done here, so PageCount and IndexPage are set even when painting
  // cannot start.
  if (!painter.begin(&device)) return std::nullopt;
  Draw(device, painter, itemPages);
  if (!painter.end()) return std::nullopt;
  return itemPages;
}

void BookDrawer::Draw(QPagedPaintDevice& device, QPainter& painter, const std::vector<int>& itemPages) {
  // The drawing pass's progress continues from halfway, after the measuring pass's items.
  done_ = static_cast<int>(plan_.Items.size());
  int firstPage = 1;
  if (HasFrontMatter()) {
    DrawTitlePage(device, painter);
    // The painter is already on page 1 when drawing begins, so a new page is started between
    // sections only.
    device.newPage();
    Contents(device, &painter, itemPages);
    device.newPage();
    firstPage = 2 + contentsPages_;
  }
  Flow(device, &painter, firstPage);
  if (HasIndex()) {
    device.newPage();
    Index(device, &painter);
  }
}

void BookDrawer::DrawTitlePage(QPagedPaintDevice& device, QPainter& painter) const {
  const double width = device.width();
  // The title block starts a third of the way down the page.
  double y = device.height() / 3.0;
  const auto drawCentred = [&](const QString& text, const QFont& font, const QColor& colour) {
    const auto layout = WrapText(text, font, &device, width, Qt::AlignHCenter);
    painter.setPen(colour);
    layout->draw(&painter, QPointF(0, y));
    // Each block moves down by its own height plus one line of the book's font.
    y += HeightOf(*layout) + PageFlow::LineHeight(device, style_);
  };
  drawCentred(FromCp1251(plan_.Heading), PageFlow::BookFont(style_, 12, true), style_.Name);
  if (!plan_.Subheading.empty())
    drawCentred(FromCp1251(plan_.Subheading), PageFlow::BookFont(style_, 4, false, true), style_.Info);
  drawCentred(QStringLiteral("Текстов: %1").arg(plan_.TextCount()), PageFlow::BookFont(style_), style_.Text);
}

int BookDrawer::Contents(QPagedPaintDevice& device, QPainter* painter, const std::vector<int>& itemPages) const {
  // The contents start on page 2, with albums in a column of kSourceColumn of the width.
  TablePages table(device, painter, style_, 2, QStringLiteral("Содержание"), kSourceColumn);
  for (const songbook::ContentsLine& line : songbook::BuildContents(plan_, itemPages))
    table.Add({FromCp1251(line.Title), FromCp1251(line.Album), line.Page, line.IsHeading, false});
  // indexPage_ is 0 while the contents are measured and set to its page before they are drawn.
  if (HasIndex()) table.Add({IndexCaption(), {}, indexPage_, true, false});
  return table.Finish();
}

int BookDrawer::Index(QPagedPaintDevice& device, QPainter* painter) const {
  // A source column of 0 leaves the index with one column of texts and first lines.
  TablePages table(device, painter, style_, indexPage_, IndexCaption(), 0);
  for (const songbook::IndexEntry& entry : songbook::BuildIndex(indexed_))
    table.Add({FromCp1251(entry.Text), {}, entry.Page, false, entry.IsFirstLine});
  return table.Finish();
}

}  // namespace zelvo::print
