#include "ui/pages/view/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextDocument>

#include "core/text/cp1251.h"
#include "ui/pages/view/page_repair.h"

namespace zelvo::ui {
namespace {

// A picture file larger than this is not shown: the pages are small and their pictures
// are thumbnails, and a page from the library must not make the view read huge files.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// The picture a "data:" address carries in the page itself ("data:image/png;base64,...").
QImage DecodeDataPicture(const QString& source) {
  const qsizetype comma = source.indexOf(u',');
  if (comma < 0) return {};
  const QByteArray payload = QUrl::fromPercentEncoding(source.mid(comma + 1).toLatin1()).toLatin1();
  const bool base64 = source.left(comma).endsWith(u";base64", Qt::CaseInsensitive);
  return QImage::fromData(base64 ? QByteArray::fromBase64(payload) : payload);
}

// The local file an img src names, or an empty text for anything that is not a file.
QString PictureFilePath(const QString& source) {
  const QUrl url(source);
  if (url.isLocalFile()) return url.toLocalFile();
  const bool windowsDrivePath = source.size() > 2 && source[1] == u':' && source[0].isLetter();
  if (url.scheme().isEmpty() || windowsDrivePath) return source;
  return {};
}

QImage ReadPictureFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxPictureBytes) return {};
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read();
}

QImage ReadPicture(const QString& source, bool localFiles) {
  if (source.startsWith(u"data:", Qt::CaseInsensitive)) return DecodeDataPicture(source);
  if (!localFiles) return {};
  const QString path = PictureFilePath(source);
  return path.isEmpty() ? QImage() : ReadPictureFile(path);
}

// What a picture that cannot be read shows: nothing, as in a browser without alt text.
QImage MissingPicture() {
  QImage blank(1, 1, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace

TextView::TextView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  QPalette windowBackground = palette();
  windowBackground.setColor(QPalette::Base, windowBackground.color(QPalette::Window));
  setPalette(windowBackground);
  connect(this, &QTextBrowser::anchorClicked, this, &TextView::ReportAnchor);
}

void TextView::LoadPage(const std::string& cp1251Html) {
  RepairedPage page = RepairPage(Cp1251ToUtf8(cp1251Html));
  Clear();
  linkTargets_.reserve(page.linkTargets.size());
  for (const std::string& target : page.linkTargets) linkTargets_.push_back(QString::fromStdString(target));
  setHtml(QString::fromStdString(page.html));
  PreloadImages(page.imageSources);  // after setHtml, which forgets the resources
}

void TextView::PreloadImages(const std::vector<std::string>& sources) {
  QSet<QString> done;
  for (const std::string& source : sources) {
    const QString name = QString::fromStdString(source);
    if (done.contains(name)) continue;
    done.insert(name);
    QImage picture = ReadPicture(name, localPictures_);
    // Without a resource, QTextDocument would try the file itself whenever it paints.
    if (picture.isNull()) picture = MissingPicture();
    document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
  }
}

void TextView::ShowPlainText(const QString& text) {
  Clear();
  setPlainText(text);
}

void TextView::Clear() {
  linkTargets_.clear();
  clear();
  document()->clear();  // also forgets the pictures of the last page
}

void TextView::SelectAll() { selectAll(); }

void TextView::CopySelection() { copy(); }

bool TextView::HasSelection() const { return textCursor().hasSelection(); }

void TextView::SetDefaultFontName(const QString& name) {
  if (name.isEmpty()) return;
  QFont font = this->font();
  font.setFamilies({name});
  setFont(font);
}

void TextView::SetDefaultFontSize(int points) {
  if (points <= 0) return;
  QFont font = this->font();
  font.setPointSize(points);
  setFont(font);
}

void TextView::SetDefaultTextColor(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Text, color);
  setPalette(colours);
}

void TextView::SetSelectionAllowed(bool allowed) {
  const Qt::TextInteractionFlags links = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
  setTextInteractionFlags(allowed ? links | Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                  : links);
}

void TextView::SetPageMargin(int pixels) { document()->setDocumentMargin(pixels); }

// An empty answer would make QTextDocument read a local file itself, so the view answers
// with empty data instead.
QVariant TextView::loadResource(int, const QUrl&) { return QByteArray(); }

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
