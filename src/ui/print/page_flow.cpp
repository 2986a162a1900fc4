#include "ui/print/page_flow.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

using songbook::LineRole;
using songbook::PrintLine;

// Body lines kept on one page with the title and the information above them.
constexpr int kLinesKeptWithTitle = 2;

}  // namespace

struct PageFlow::Block {
  LineRole Role = LineRole::Verse;
  bool EndsStanza = false;
  std::unique_ptr<QTextLayout> Layout;  // none for a gap
  double Height = 0;
};

PageFlow::PageFlow(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int pageNumber)
    : device_(device), painter_(painter), style_(style), page_(pageNumber), firstPage_(pageNumber) {
  width_ = device.width();
  bodyHeight_ = BodyHeight(device, style);
}

PageFlow::~PageFlow() = default;

QFont PageFlow::BookFont(const BookStyle& style, double delta, bool bold, bool italic) {
  QFont font(style.FontFamily);
  font.setPointSizeF(std::max(1.0, style.FontSize + delta));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

double PageFlow::BodyHeight(const QPagedPaintDevice& device, const BookStyle& style) {
  const QFontMetricsF footer(BookFont(style, -1), &device);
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

std::unique_ptr<QTextLayout> PageFlow::Wrap(const QString& text, const QFont& font) const {
  auto layout = std::make_unique<QTextLayout>(text, font, &device_);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->beginLayout();
  double y = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width_);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

std::vector<PageFlow::Block> PageFlow::LayOut(const std::vector<PrintLine>& lines) const {
  const double gap = LineHeight(device_, style_);
  std::vector<Block> blocks;
  blocks.reserve(lines.size());
  for (const PrintLine& line : lines) {
    Block block{line.Role, line.EndsStanza, nullptr, gap};
    if (line.Role != LineRole::Gap) {
      const bool title = line.Role == LineRole::Title;
      const bool italic = line.Role == LineRole::Info || line.Role == LineRole::Refrain;
      block.Layout = Wrap(FromCp1251(line.Text), BookFont(style_, line.Role == LineRole::Info ? -1 : 0, title, italic));
      // The sum of the lines' heights, as Place advances: the bounding rectangle may differ
      // from it by a fraction, and the keep rules must compare what Place will use.
      block.Height = 0;
      for (int i = 0; i < block.Layout->lineCount(); ++i) block.Height += block.Layout->lineAt(i).height();
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

double PageFlow::KeptHeight(const std::vector<Block>& blocks) const {
  double height = 0;
  int bodyLines = 0;
  for (const Block& block : blocks) {
    if (bodyLines == kLinesKeptWithTitle) break;
    height += block.Height;
    bodyLines += songbook::IsBodyLine(block.Role);
  }
  return height;
}

void PageFlow::BreakPage() {
  if (PageEmpty()) return;
  if (painter_) {
    DrawFooter(*painter_, device_, style_, page_);
    device_.newPage();
  }
  ++page_;
  y_ = 0;
  headingAbove_ = false;
}

void PageFlow::Place(const Block& block) {
  if (!block.Layout) {
    if (!PageEmpty()) y_ += block.Height;  // a gap never opens a page
    return;
  }
  const QColor colours[] = {style_.Name, style_.Info, style_.Text, style_.Refrain, style_.Text};
  for (int i = 0; i < block.Layout->lineCount(); ++i) {
    const QTextLine line = block.Layout->lineAt(i);
    if (line.height() > Remaining()) BreakPage();
    if (painter_) {
      painter_->setPen(colours[static_cast<int>(block.Role)]);
      line.draw(painter_, QPointF(0, y_ - line.y()));
    }
    y_ += line.height();
  }
}

int PageFlow::AddHeading(const QString& heading) {
  const Block block{LineRole::Title, false, Wrap(heading, BookFont(style_, 2, true)), 0};
  const double lineHeight = LineHeight(device_, style_);
  const double height = block.Layout->boundingRect().height() + lineHeight;
  if (style_.EachTextOnNewPage || height + kLinesKeptWithTitle * 2 * lineHeight > Remaining()) BreakPage();
  else if (!PageEmpty()) y_ += lineHeight;
  Place(block);
  y_ += lineHeight;
  headingAbove_ = true;
  return page_;
}

int PageFlow::AddText(const std::vector<PrintLine>& lines) {
  const std::vector<Block> blocks = LayOut(lines);
  if (!headingAbove_) {
    if (style_.EachTextOnNewPage || KeptHeight(blocks) > Remaining()) BreakPage();
    else if (!PageEmpty()) y_ += blocks.front().Height;
  }
  headingAbove_ = false;
  const int titlePage = page_;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    const bool beforeLastOfStanza = songbook::IsBodyLine(block.Role) && !block.EndsStanza && i + 1 < blocks.size() &&
                                    blocks[i + 1].EndsStanza;
    if (beforeLastOfStanza && block.Height <= Remaining() && block.Height + blocks[i + 1].Height > Remaining())
      BreakPage();
    Place(block);
  }
  return titlePage;
}

int PageFlow::Finish() {
  if (painter_ && !PageEmpty()) DrawFooter(*painter_, device_, style_, page_);
  return PageEmpty() ? page_ - firstPage_ : page_ - firstPage_ + 1;
}

}  // namespace zelvo::print
