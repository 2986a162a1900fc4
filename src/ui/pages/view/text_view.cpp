#include "ui/pages/view/text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "core/text/cp1251.h"
#include "ui/look/readable_colours.h"
#include "ui/pages/view/page_picture.h"
#include "ui/pages/view/text_view_accessible.h"

namespace zelvo::ui {
namespace {

// The blank space around a page, as a browser keeps around the body of one.
constexpr int kDefaultPageMargin = 8;

bool IsLinkTo(const QTextFragment& fragment, const QString& href) {
  const QTextCharFormat format = fragment.charFormat();
  return format.isAnchor() && format.anchorHref() == href;
}

// The fragments of the link at `position` that share its block: the neighbours of the
// fragment there that lead to the same target.
std::vector<QTextFragment> LinkAround(const QTextDocument& document, int position, const QString& href) {
  std::vector<QTextFragment> fragments;
  const QTextBlock block = document.findBlock(position);
  for (auto it = block.begin(); !it.atEnd(); ++it) fragments.push_back(it.fragment());
  std::size_t at = 0;
  while (at < fragments.size() && !fragments[at].contains(position)) ++at;
  if (at == fragments.size() || !IsLinkTo(fragments[at], href)) return {};
  std::size_t first = at;
  std::size_t last = at;
  while (first > 0 && IsLinkTo(fragments[first - 1], href)) --first;
  while (last + 1 < fragments.size() && IsLinkTo(fragments[last + 1], href)) ++last;
  return {fragments.begin() + static_cast<std::ptrdiff_t>(first), fragments.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

// The colours the page gives its text.
std::vector<QColor> ForegroundColours(const QTextDocument& document) {
  std::vector<QColor> colours;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QBrush brush = it.fragment().charFormat().foreground();
      if (brush.style() == Qt::NoBrush) continue;
      if (std::find(colours.begin(), colours.end(), brush.color()) == colours.end()) colours.push_back(brush.color());
    }
  }
  return colours;
}

}  // namespace

TextView::TextView(QWidget* parent) : QTextBrowser(parent), pageMargin_(kDefaultPageMargin) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setMouseTracking(true);
  // Tab goes through the page's links and then on to the next control, never into the text.
  setTabChangesFocus(true);
  StartNewDocument();
  connect(this, &QTextBrowser::anchorClicked, this, &TextView::ReportAnchor);
  ReadAsShown(*this);
}

// Tab stops at the page's links before it leaves the view: each is told to a screen reader.
bool TextView::focusNextPrevChild(bool next) {
  const bool stayed = QTextBrowser::focusNextPrevChild(next);
  if (stayed && hasFocus()) AnnounceFocusedLink(*this);
  return stayed;
}

// Every page gets a document of its own, and the last page's document goes with
// everything it held: formats, layout and pictures.
void TextView::StartNewDocument() {
  hovered_.clear();
  marks_.Set({}, -1);  // the places lie in the document that goes
  auto* fresh = new QTextDocument(this);
  fresh->setUndoRedoEnabled(false);
  fresh->setDefaultFont(font());
  fresh->setDocumentMargin(pageMargin_);
  // The first document belongs to the editor, which deletes it when it is replaced.
  QTextDocument* ours = document() != nullptr && document()->parent() == this ? document() : nullptr;
  setDocument(fresh);
  delete ours;
  ApplyZoom(*fresh);
}

void TextView::LoadPage(const std::string& cp1251Html) {
  RepairedPage page = RepairPage(Cp1251ToUtf8(cp1251Html));
  ResetPage();
  linkTargets_.reserve(page.linkTargets.size());
  for (const std::string& target : page.linkTargets) linkTargets_.push_back(QString::fromStdString(target));
  linkHover_ = page.linkHover;
  PreloadPictures(page.pictures);  // before the layout asks for them
  setHtml(QString::fromStdString(page.html));
  ApplyReadableBackground();
  emit PageShown();
}

void TextView::PreloadPictures(const std::vector<PagePicture>& pictures) {
  PagePictureReader reader(localPictures_);
  for (std::size_t index = 0; index < pictures.size(); ++index) {
    pictures_.insert(QString::fromStdString(PictureName(index)), reader.Read(pictures[index]));
  }
}

void TextView::ShowPlainText(const QString& text) {
  ResetPage();
  setPlainText(text);
  ApplyReadableBackground();
  emit PageShown();
}

void TextView::Clear() {
  ResetPage();
  ApplyReadableBackground();
  emit PageShown();
}

void TextView::ResetPage() {
  linkTargets_.clear();
  pictures_.clear();
  linkHover_ = {};
  ++pageNumber_;
  StartNewDocument();
}

void TextView::SetZoom(int percent) {
  if (percent == zoom_) return;
  zoom_ = percent;
  ApplyZoom(*document());
}

// The layout turns points into pixels at its paint device's resolution: a device of the
// screen's resolution times the zoom draws every font, picture and margin given in points
// that much larger, without touching the page. At 100 % the layout uses the screen itself.
void TextView::ApplyZoom(QTextDocument& document) {
  if (zoom_ == 100) {
    document.documentLayout()->setPaintDevice(viewport());
  } else {
    constexpr double kMetresPerInch = 0.0254;
    const int dotsPerMetre = qRound(viewport()->logicalDpiY() * zoom_ / 100.0 / kMetresPerInch);
    zoomDevice_ = QImage(1, 1, QImage::Format_RGB32);
    zoomDevice_.setDotsPerMeterX(dotsPerMetre);
    zoomDevice_.setDotsPerMeterY(dotsPerMetre);
    document.documentLayout()->setPaintDevice(&zoomDevice_);
  }
  document.markContentsDirty(0, document.characterCount());  // lays the page out anew
}

void TextView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QTextBrowser::wheelEvent(event);
    return;
  }
  // A mouse wheel turns by 120 a notch; a touchpad sends smaller pieces that add up.
  constexpr int kNotch = 120;
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / kNotch;
  wheelAngle_ -= steps * kNotch;
  if (steps != 0) emit ZoomWheel(steps);
  event->accept();
}

void TextView::SelectAll() { selectAll(); }

void TextView::CopySelection() { copy(); }

bool TextView::HasSelection() const { return textCursor().hasSelection(); }

void TextView::SetDefaultFontName(const QString& name) {
  if (name.isEmpty()) return;
  QFont font = this->font();
  font.setFamilies({name});
  setFont(font);
  document()->setDefaultFont(font);
}

void TextView::SetDefaultFontSize(int points) {
  if (points <= 0) return;
  QFont font = this->font();
  font.setPointSize(points);
  setFont(font);
  document()->setDefaultFont(font);
}

void TextView::SetDefaultTextColor(const QColor& color) {
  textColour_ = color;
  ApplyReadableBackground();
}

// The page is shown on the palette's background unless one of its text colours would be
// hard to read there and white reads better: the user's navy or violet on a dark desktop.
// On white, text and links without a colour of their own are dark.
void TextView::ApplyReadableBackground() {
  const QPalette system = QApplication::palette(this);
  std::vector<QColor> colours = ForegroundColours(*document());
  if (textColour_.isValid()) colours.push_back(textColour_);
  const auto leastContrast = [&colours](const QColor& background) {
    double least = kMostContrast;
    for (const QColor& colour : colours) least = std::min(least, ContrastRatio(colour, background));
    return least;
  };
  const double onSystem = leastContrast(system.color(QPalette::Base));
  const bool onWhite = onSystem < kReadableContrast && leastContrast(Qt::white) > onSystem;
  QPalette shown = palette();
  const QColor text = textColour_.isValid() ? textColour_ : system.color(QPalette::Text);
  shown.setColor(QPalette::Text, onWhite && !textColour_.isValid() ? QColor(Qt::black) : text);
  shown.setColor(QPalette::Base, onWhite ? QColor(Qt::white) : system.color(QPalette::Base));
  shown.setColor(QPalette::Link, onWhite ? QColor(Qt::blue) : system.color(QPalette::Link));
  if (shown != palette()) setPalette(shown);
}

// The desktop's palette changed (a dark scheme chosen while the program runs).
bool TextView::event(QEvent* event) {
  const bool handled = QTextBrowser::event(event);
  if (event->type() == QEvent::ApplicationPaletteChange) ApplyReadableBackground();
  return handled;
}

void TextView::SetSelectionAllowed(bool allowed) {
  const Qt::TextInteractionFlags links = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
  setTextInteractionFlags(allowed ? links | Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                  : links);
}

void TextView::SetPageMargin(int pixels) {
  pageMargin_ = pixels;
  document()->setDocumentMargin(pixels);
}

// QTextDocument reads a file itself when it gets no picture, or one that does not decode;
// every picture name of a repaired page is answered from the preload, anything else with
// an empty picture, and other resources (style sheets) with nothing.
QVariant TextView::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource) return QByteArray();
  return pictures_.value(name.toString(), MissingPicture());
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  QTextBrowser::mouseMoveEvent(event);
  HoverLinkAt(event->position().toPoint());
}

void TextView::MarkFoundPlaces(std::vector<search::TextSpan> places, int current) {
  marks_.Set(std::move(places), current);
  viewport()->update();
}

void TextView::paintEvent(QPaintEvent* event) {
  QTextBrowser::paintEvent(event);
  if (marks_.Places().empty()) return;
  QPainter painter(viewport());
  const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const bool dark = palette().color(QPalette::Base).lightness() < 128;
  marks_.Paint(painter, *document(), scrolled, event->rect(), dark);
}

bool TextView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) LeaveHoveredLink();
  return QTextBrowser::viewportEvent(event);
}

// Links take the page's a:hover style under the mouse; the page itself is not changed,
// so a saved page is the one that was loaded.
void TextView::HoverLinkAt(const QPoint& viewportPoint) {
  QTextCharFormat hover;
  if (linkHover_.underline) hover.setFontUnderline(*linkHover_.underline);
  const QColor colour(QString::fromStdString(linkHover_.colour));
  if (colour.isValid()) hover.setForeground(colour);
  if (hover.properties().isEmpty()) return;
  const QString href = anchorAt(viewportPoint);
  const QPoint contentPoint = viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const int position = href.isEmpty() ? -1 : document()->documentLayout()->hitTest(contentPoint, Qt::ExactHit);
  if (!hovered_.empty() && position >= hovered_.front().start && position < hovered_.back().end) return;
  LeaveHoveredLink();
  if (position < 0) return;
  for (const QTextFragment& fragment : LinkAround(*document(), position, href)) {
    hovered_.push_back({fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
    QTextCursor cursor(document());
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(hover);
  }
}

void TextView::LeaveHoveredLink() {
  for (const HoveredPiece& piece : hovered_) {
    QTextCursor cursor(document());
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(piece.format);
  }
  hovered_.clear();
}

// The browser hands over the href parsed as a URL; the owner wants the text the page
// wrote, which a URL does not always give back (spaces, letters outside ASCII).
void TextView::ReportAnchor(const QUrl& url) {
  for (const QString& target : linkTargets_) {
    if (QUrl(target) == url) {
      emit HotSpotClick(target);
      return;
    }
  }
  emit HotSpotClick(url.toString());
}

}  // namespace zelvo::ui
