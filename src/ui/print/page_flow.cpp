/*
 * Lays texts out page by page by turning each print line into a Block: either a wrapped
 * QTextLayout with its height and left offset, or a gap that has only a height. AddText first
 * measures a text: the column offset, whether the first stanza stays whole, and what must fit on
 * the current page. It then places the queued headings, the title lines and the stanzas through
 * PlaceStanza and Place. Place draws line by line and calls BreakPage when a line does not fit;
 * BreakPage draws the footer and opens the next page, and BeginPage draws the running head on each
 * page's first line. y_ is the height used below top_, and zero marks an empty page.
 */
#include "ui/print/page_flow.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "ui/print/text_wrap.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

using songbook::IsBodyLine;
using songbook::LineRole;
using songbook::PrintLine;

// These are point deltas passed to BookFont, which keeps any size at 1 point or more; on a 6-point
// body the running head is 4 points.
constexpr double kTitleGrowth = 4;    // points a title has over the body
constexpr double kHeadingGrowth = 6;  // and a section heading
constexpr double kHeadShrink = -2;    // the running head is smaller than the body

// The end of the run of body lines that begins at `begin`.
size_t StanzaEnd(const std::vector<PrintLine>& lines, size_t begin) {
  while (begin < lines.size() && IsBodyLine(lines[begin].Role)) ++begin;
  return begin;
}

// The running head is italic and 2 points under the body; the constructor measures it to reserve
// top_, and BeginPage draws it.
QFont RunningHeadFont(const BookStyle& style) { return PageFlow::BookFont(style, kHeadShrink, false, true); }

}  // namespace

// One placed unit. Role picks the pen colour in Place, and Left indents body lines to the centred
// column. Height is the wrapped layout's height, or one body line for a gap.
struct PageFlow::Block {
  LineRole Role = LineRole::Verse;
  std::unique_ptr<QTextLayout> Layout;  // none for a gap
  double Height = 0;
  double Left = 0;
};

PageFlow::PageFlow(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int pageNumber,
                   bool runningHeads)
    : device_(device), painter_(painter), style_(style), page_(pageNumber), firstPage_(pageNumber) {
  width_ = device.width();
  // The head's line and a body line of space under it.
  if (runningHeads) top_ = QFontMetricsF(RunningHeadFont(style), &device).height() + LineHeight(device, style);
  // bodyHeight_ already excludes the running head's room, so Remaining measures only the space
  // below top_.
  bodyHeight_ = BodyHeight(device, style) - top_;
}

PageFlow::~PageFlow() = default;

QFont PageFlow::BookFont(const BookStyle& style, double delta, bool bold, bool italic) {
  QFont font(style.FontFamily);
  // The 1-point floor keeps a negative delta on a small size from giving Qt a zero or negative
  // size.
  font.setPointSizeF(std::max(1.0, style.FontSize + delta));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont PageFlow::TitleFont(const BookStyle& style) { return BookFont(style, kTitleGrowth, true); }

double PageFlow::BodyHeight(const QPagedPaintDevice& device, const BookStyle& style) {
  const QFontMetricsF footer(BookFont(style, -1), &device);
  // Two footer lines are taken off: the number sits in the bottom one, and the other is left blank
  // between the body and the number.
  return device.height() - 2 * footer.height();
}

double PageFlow::LineHeight(const QPagedPaintDevice& device, const BookStyle& style) {
  return QFontMetricsF(BookFont(style), &device).height();
}

void PageFlow::DrawFooter(QPainter& painter, const QPagedPaintDevice& device, const BookStyle& style, int page) {
  const QFont font = BookFont(style, -1);
  const QFontMetricsF metrics(font, &device);
  painter.save();
  painter.setFont(font);
  painter.setPen(style.Text);
  const QRectF footer(0, device.height() - metrics.height(), device.width(), metrics.height());
  painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, QString::number(page));
  painter.restore();
}

void PageFlow::SetRunningHead(const QString& head) { runningHead_ = head; }

PageFlow::Block PageFlow::MakeBlock(const PrintLine& line, double left) const {
  // A gap gets one body line of height and no layout; Place then only advances y_, and only on a
  // page that is not empty.
  Block block{line.Role, nullptr, LineHeight(device_, style_), 0};
  if (line.Role == LineRole::Gap) return block;
  const QString text = FromCp1251(line.Text);
  if (line.Role == LineRole::Title) {
    // Titles wrap centred over the full width and ignore the column offset, so their Left stays 0.
    block.Layout = WrapText(text, TitleFont(style_), &device_, width_, Qt::AlignHCenter);
  } else {
    const bool info = line.Role == LineRole::Info;
    // Info lines are 1 point smaller and italic, refrain lines are italic at body size, and the
    // others are upright at body size. Each wraps within the width to the right of the column's
    // left edge.
    const QFont font = BookFont(style_, info ? -1 : 0, false, info || line.Role == LineRole::Refrain);
    block.Layout = WrapText(text, font, &device_, width_ - left);
    block.Left = left;
  }
  block.Height = print::HeightOf(*block.Layout);
  return block;
}

PageFlow::Block PageFlow::MakeHeading(const QString& heading) const {
  // A section heading wraps like a title but is 6 points over the body.
  Block block{LineRole::Title, WrapText(heading, BookFont(style_, kHeadingGrowth, true), &device_, width_, Qt::AlignHCenter), 0, 0};
  block.Height = print::HeightOf(*block.Layout);
  return block;
}

// Centres the column on its widest unwrapped line, measured in the font MakeBlock gives that role.
// For example, a width of 400 and a widest line of 300 give a left of 50. Once any line is as wide
// as the page, the column starts at 0 and wrapping takes over.
double PageFlow::ColumnLeft(const std::vector<PrintLine>& lines) const {
  const QFontMetricsF verse(BookFont(style_), &device_);
  const QFontMetricsF refrain(BookFont(style_, 0, false, true), &device_);
  const QFontMetricsF info(BookFont(style_, -1, false, true), &device_);
  double widest = 0;
  for (const PrintLine& line : lines) {
    if (line.Role == LineRole::Title || line.Role == LineRole::Gap) continue;
    const QFontMetricsF& metrics = line.Role == LineRole::Verse ? verse : line.Role == LineRole::Refrain ? refrain : info;
    widest = std::max(widest, metrics.horizontalAdvance(FromCp1251(line.Text)));
    if (widest >= width_) return 0;
  }
  return (width_ - widest) / 2;
}

double PageFlow::HeightOf(const std::vector<PrintLine>& lines, size_t begin, size_t end, double left,
                          double limit) const {
  double height = 0;
  // Stops adding once the sum passes `limit`, so measuring a long text lays out only about a page
  // of lines; past the limit, the result only shows that the lines do not fit.
  for (size_t i = begin; i < end && height <= limit; ++i) height += MakeBlock(lines[i], left).Height;
  return height;
}

double PageFlow::HeadingsHeight() const {
  double height = 0;
  // Each heading is followed by a blank body line, as AddText places them.
  for (const QString& heading : headings_) height += MakeHeading(heading).Height + LineHeight(device_, style_);
  return height;
}

void PageFlow::BreakPage() {
  // A page that is still empty is never ended, so repeated breaks make no blank pages.
  if (PageEmpty()) return;
  // Without a painter only the counter moves, so a measuring pass numbers pages exactly as drawing
  // does.
  if (painter_) {
    DrawFooter(*painter_, device_, style_, page_);
    device_.newPage();
  }
  ++page_;
  y_ = 0;
  pageBegun_ = false;
}

void PageFlow::BeginPage() {
  // Runs once per page, on the first line placed there; BreakPage resets pageBegun_.
  if (pageBegun_) return;
  pageBegun_ = true;
  // The page counts as begun even when nothing is drawn: the head is drawn only when painting,
  // with room reserved and a head set.
  if (!painter_ || top_ <= 0 || runningHead_.isEmpty()) return;
  const QFont font = RunningHeadFont(style_);
  const QFontMetricsF metrics(font, &device_);
  painter_->save();
  painter_->setFont(font);
  painter_->setPen(style_.Info);
  painter_->drawText(QRectF(0, 0, width_, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(runningHead_, Qt::ElideMiddle, width_));
  painter_->restore();
}

int PageFlow::Place(const Block& block) {
  if (!block.Layout) {
    if (!PageEmpty()) y_ += block.Height;  // a gap never opens a page
    return page_;
  }
  // The role's underlying value indexes these five pens; headings carry the Title role.
  const QColor colours[] = {style_.Name, style_.Info, style_.Text, style_.Refrain, style_.Text};
  int firstPage = 0;
  for (int i = 0; i < block.Layout->lineCount(); ++i) {
    const QTextLine line = block.Layout->lineAt(i);
    // Only what is taller than a whole page gets here without room: it is broken by lines.
    if (line.height() > Remaining()) BreakPage();
    BeginPage();
    // This records the page of the block's first line, which differs from the page before the call
    // when that line forced a break.
    if (firstPage == 0) firstPage = page_;
    if (painter_) {
      painter_->setPen(colours[static_cast<int>(block.Role)]);
      // line.y() is the line's offset inside its layout; subtracting it draws each line at the
      // current y_, wherever it sat in the wrapped block.
      line.draw(painter_, QPointF(block.Left, top_ + y_ - line.y()));
    }
    y_ += line.height();
  }
  return firstPage == 0 ? page_ : firstPage;
}

void PageFlow::AddHeading(const QString& heading) { headings_.push_back(heading); }

void PageFlow::PlaceStanza(const std::vector<PrintLine>& lines, size_t begin, size_t end, double left,
                           bool keepWhole) {
  // A stanza kept whole, or one of fewer than two lines, is measured in full and moves to a new
  // page as one piece if it does not fit.
  if (keepWhole || end - begin < 2) {
    std::vector<Block> blocks;
    double height = 0;
    for (size_t i = begin; i < end; ++i) {
      blocks.push_back(MakeBlock(lines[i], left));
      height += blocks.back().Height;
    }
    if (height > Remaining()) BreakPage();
    for (const Block& block : blocks) Place(block);
    return;
  }
  // A long stanza, one line ahead: its first two lines and its last two stay together, so
  // a split leaves at least two lines on each side.
  Block current = MakeBlock(lines[begin], left);
  Block next = MakeBlock(lines[begin + 1], left);
  // The first two lines move together, so a split never leaves a single line of the stanza at the
  // foot of a page.
  if (current.Height + next.Height > Remaining()) BreakPage();
  int onPage = 0;
  for (size_t i = begin; i < end; ++i) {
    const bool lastTwo = i + 2 == end;
    if (current.Height > Remaining() ||
        (lastTwo && onPage >= kLinesOnEachSide && current.Height + next.Height > Remaining())) {
      BreakPage();
      onPage = 0;
    }
    const int pageBefore = page_;
    Place(current);
    // A block that broke inside Place restarts the count at 1 on its new page.
    onPage = page_ == pageBefore ? onPage + 1 : 1;
    if (i + 1 < end) {
      // Only one block is laid out ahead, so at most two layouts are held at a time.
      current = std::move(next);
      if (i + 2 < end) next = MakeBlock(lines[i + 2], left);
    }
  }
}

int PageFlow::AddText(const std::vector<PrintLine>& lines) {
  const double left = ColumnLeft(lines);
  const double lineHeight = LineHeight(device_, style_);
  size_t bodyBegin = 0;
  while (bodyBegin < lines.size() && !IsBodyLine(lines[bodyBegin].Role)) ++bodyBegin;
  const size_t firstStanzaEnd = StanzaEnd(lines, bodyBegin);
  // Queued headings go on this text's first page, so their height counts in every fit test.
  const double headings = HeadingsHeight();
  // A title too tall to share a page with its whole first stanza keeps two lines of it.
  const bool firstStanzaWhole = firstStanzaEnd - bodyBegin <= static_cast<size_t>(kWholeStanza) &&
                                headings + HeightOf(lines, 0, firstStanzaEnd, left, bodyHeight_) <= bodyHeight_;
  // When the stanza is not kept whole, the page must hold the title with the stanza's first two
  // lines, or the whole stanza if it is shorter.
  const size_t keptEnd = firstStanzaWhole ? firstStanzaEnd : std::min(firstStanzaEnd, bodyBegin + kLinesOnEachSide);
  if (style_.EachTextOnNewPage) {
    // BreakPage does nothing on an empty page, so the first text starts on the flow's first page.
    BreakPage();
  } else {
    // What must go on this page: the whole text when it fits on one, else its title with
    // the first stanza (or the first lines of a long one).
    const double whole = headings + HeightOf(lines, 0, lines.size(), left, bodyHeight_);
    const double needed = whole <= bodyHeight_ ? whole : headings + HeightOf(lines, 0, keptEnd, left, bodyHeight_);
    // The needed height plus one separating line must fit in the rest of this page, or the text
    // starts a new page; the separating line is skipped on an empty page.
    if (lineHeight + needed > Remaining()) BreakPage();
    else if (!PageEmpty()) y_ += lineHeight;
  }
  for (const QString& heading : headings_) {
    Place(MakeHeading(heading));
    y_ += lineHeight;
  }
  headings_.clear();
  // This stays the current page when the text has no lines before its body; otherwise it becomes
  // the page of the first line's first drawn line.
  int titlePage = page_;
  for (size_t i = 0; i < bodyBegin; ++i) {
    const int page = Place(MakeBlock(lines[i], left));
    if (i == 0) titlePage = page;
  }
  for (size_t i = bodyBegin; i < lines.size();) {
    // Lines outside stanzas are placed one at a time, with no keep-together rule.
    if (!IsBodyLine(lines[i].Role)) {
      Place(MakeBlock(lines[i++], left));
      continue;
    }
    const size_t end = StanzaEnd(lines, i);
    // The first stanza follows the decision made while measuring, so placing matches the space
    // that was checked; later stanzas stay whole up to kWholeStanza lines.
    PlaceStanza(lines, i, end, left, i == bodyBegin ? firstStanzaWhole : end - i <= static_cast<size_t>(kWholeStanza));
    i = end;
  }
  return titlePage;
}

int PageFlow::Finish() {
  // Headings with no text after them are still placed here, without blank lines between them.
  for (const QString& heading : headings_) Place(MakeHeading(heading));
  headings_.clear();
  if (painter_ && !PageEmpty()) DrawFooter(*painter_, device_, style_, page_);
  // An empty last page, reached by a break, is not counted. For example, starting on page 5 and
  // ending with content on page 7 gives 3.
  return PageEmpty() ? page_ - firstPage_ : page_ - firstPage_ + 1;
}

}  // namespace zelvo::print
