#include "ui/print/book_drawer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

#include "core/library/catalogue/text_entries.h"
#include "core/library/catalogue/track_text.h"
#include "core/songbook/book_outline.h"
#include "core/songbook/print_lines.h"
#include "ui/print/page_flow.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

using songbook::BookKind;
using songbook::ItemKind;

constexpr int kContentsHeadingLines = 2;  // "Содержание" and the blank line under it
constexpr double kTitleColumn = 0.55;      // shares of the width: title, then album
constexpr double kAlbumColumn = 0.33;

std::vector<songbook::PrintLine> ReadPrintLines(const TPAKFile& archive, const std::string& key,
                                                const songbook::BookItem& item) {
  const std::optional<Lines> lines = songbook::ReadItemLines(archive, item, key);
  return songbook::PrintLines(ParseTrackText(lines.value_or(Lines{})), item.Title);
}

}  // namespace

BookDrawer::BookDrawer(const TPAKFile& archive, std::string textKey, const songbook::BookPlan& plan,
                       const BookStyle& style, BookProgress progress)
    : archive_(archive), textKey_(std::move(textKey)), plan_(plan), style_(style), progress_(std::move(progress)) {}

bool BookDrawer::HasFrontMatter() const { return plan_.Kind != BookKind::Text; }

int BookDrawer::ContentsPages(const QPagedPaintDevice& device) const {
  const double fitting = PageFlow::BodyHeight(device, style_) / PageFlow::LineHeight(device, style_);
  const int perPage = std::max(1, static_cast<int>(fitting));
  const int lines = static_cast<int>(plan_.Items.size()) + kContentsHeadingLines;
  return (lines + perPage - 1) / perPage;
}

void BookDrawer::Step() {
  ++done_;
  const int total = 2 * static_cast<int>(plan_.Items.size());
  if (progress_ && !progress_(done_, total)) throw BookCancelled();
}

std::vector<int> BookDrawer::Flow(QPagedPaintDevice& device, QPainter* painter, int firstPage) {
  PageFlow flow(device, painter, style_, firstPage);
  std::vector<int> pages;
  pages.reserve(plan_.Items.size());
  for (const songbook::BookItem& item : plan_.Items) {
    if (item.Kind == ItemKind::Heading) pages.push_back(flow.AddHeading(FromCp1251(item.Title)));
    else pages.push_back(flow.AddText(ReadPrintLines(archive_, textKey_, item)));
    Step();
  }
  pageCount_ = firstPage - 1 + flow.Finish();
  return pages;
}

std::vector<int> BookDrawer::Measure(QPagedPaintDevice& device) {
  done_ = 0;
  const int firstPage = HasFrontMatter() ? 2 + ContentsPages(device) : 1;
  return Flow(device, nullptr, firstPage);
}

std::optional<std::vector<int>> BookDrawer::MeasureAndDraw(QPagedPaintDevice& device) {
  std::vector<int> itemPages = Measure(device);
  QPainter painter;
  if (!painter.begin(&device)) return std::nullopt;
  Draw(device, painter, itemPages);
  if (!painter.end()) return std::nullopt;
  return itemPages;
}

void BookDrawer::Draw(QPagedPaintDevice& device, QPainter& painter, const std::vector<int>& itemPages) {
  done_ = static_cast<int>(plan_.Items.size());
  int firstPage = 1;
  if (HasFrontMatter()) {
    DrawTitlePage(device, painter);
    device.newPage();
    DrawContents(device, painter, itemPages);
    device.newPage();
    firstPage = 2 + ContentsPages(device);
  }
  Flow(device, &painter, firstPage);
}

void BookDrawer::DrawTitlePage(QPagedPaintDevice& device, QPainter& painter) const {
  const double width = device.width();
  double y = device.height() / 3.0;
  painter.setPen(style_.Name);
  const auto drawCentred = [&](const QString& text, const QFont& font) {
    painter.setFont(font);
    const QRectF box = painter.boundingRect(QRectF(0, y, width, device.height() - y),
                                            Qt::AlignHCenter | Qt::TextWordWrap, text);
    painter.drawText(box, Qt::AlignHCenter | Qt::TextWordWrap, text);
    y = box.bottom() + PageFlow::LineHeight(device, style_);
  };
  drawCentred(FromCp1251(plan_.Heading), PageFlow::BookFont(style_, 12, true));
  painter.setPen(style_.Info);
  if (!plan_.Subheading.empty()) drawCentred(FromCp1251(plan_.Subheading), PageFlow::BookFont(style_, 4, false, true));
  painter.setPen(style_.Text);
  drawCentred(QStringLiteral("Текстов: %1").arg(plan_.TextCount()), PageFlow::BookFont(style_));
}

void BookDrawer::DrawContents(QPagedPaintDevice& device, QPainter& painter,
                              const std::vector<int>& itemPages) const {
  const std::vector<songbook::ContentsLine> lines = songbook::BuildContents(plan_, itemPages);
  const double lineHeight = PageFlow::LineHeight(device, style_);
  const double bottom = PageFlow::BodyHeight(device, style_);
  const double width = device.width();
  const QFont plain = PageFlow::BookFont(style_);
  const QFont bold = PageFlow::BookFont(style_, 0, true);
  int page = 2;
  painter.setFont(bold);
  painter.setPen(style_.Name);
  painter.drawText(QRectF(0, 0, width, lineHeight), Qt::AlignLeft, QStringLiteral("Содержание"));
  double y = kContentsHeadingLines * lineHeight;
  for (const songbook::ContentsLine& line : lines) {
    if (y + lineHeight > bottom) {
      PageFlow::DrawFooter(painter, device, style_, page++);
      device.newPage();
      y = 0;
    }
    painter.setFont(line.IsHeading ? bold : plain);
    const QFontMetricsF metrics(painter.font(), &device);
    painter.setPen(line.IsHeading ? style_.Name : style_.Text);
    const QString title = metrics.elidedText(FromCp1251(line.Title), Qt::ElideRight, width * kTitleColumn);
    painter.drawText(QPointF(0, y + metrics.ascent()), title);
    painter.setPen(style_.Info);
    const QString album = metrics.elidedText(FromCp1251(line.Album), Qt::ElideRight, width * kAlbumColumn);
    painter.drawText(QPointF(width * (kTitleColumn + 0.02), y + metrics.ascent()), album);
    painter.setPen(style_.Text);
    painter.drawText(QRectF(0, y, width, lineHeight), Qt::AlignRight, QString::number(line.Page));
    y += lineHeight;
  }
  PageFlow::DrawFooter(painter, device, style_, page);
}

}  // namespace zelvo::print
