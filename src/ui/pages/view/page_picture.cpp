#include "ui/pages/view/page_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

#include "core/io/small_file.h"

namespace zelvo::ui {
namespace {

// A picture file larger than this is not shown: the pages are small and their pictures
// are thumbnails, and a page from the library must not make the view read huge files.
constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;
// Decoded pictures are bounded too: a small file can claim enormous dimensions.
constexpr int kMaxDecodedMegabytes = 64;

// Raster formats only, told by their content: a drawing format such as SVG may name other
// files and devices, which its reader would open.
bool IsRasterFormat(const QByteArray& format) {
  for (const char* raster : {"png", "jpeg", "jpg", "gif", "bmp", "webp"}) {
    if (format == raster) return true;
  }
  return false;
}

QImage Decode(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  if (!IsRasterFormat(reader.format())) return {};
  reader.setAutoTransform(true);
  reader.setAllocationLimit(kMaxDecodedMegabytes);
  return reader.read();
}

// The picture a "data:" address carries in the page itself ("data:image/png;base64,...").
QImage DecodeDataPicture(const QString& source) {
  const qsizetype comma = source.indexOf(u',');
  if (comma < 0) return {};
  const QByteArray payload = QUrl::fromPercentEncoding(source.mid(comma + 1).toLatin1()).toLatin1();
  const bool base64 = source.left(comma).endsWith(u";base64", Qt::CaseInsensitive);
  return Decode(base64 ? QByteArray::fromBase64(payload) : payload);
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
  const auto bytes = ReadSmallRegularFile(QFile::encodeName(path).toStdString(), kMaxPictureBytes);
  if (!bytes) return {};
  return Decode(QByteArray::fromStdString(*bytes));
}

QImage ReadPicture(const QString& source, bool localFiles) {
  if (source.isEmpty()) return {};
  if (source.startsWith(u"data:", Qt::CaseInsensitive)) return DecodeDataPicture(source);
  if (!localFiles) return {};
  const QString path = PictureFilePath(source);
  return path.isEmpty() ? QImage() : ReadPictureFile(path);
}

QImage WithMargins(const QImage& image, int horizontal, int vertical) {
  if (horizontal == 0 && vertical == 0) return image;
  QImage framed(image.width() + 2 * horizontal, image.height() + 2 * vertical, QImage::Format_ARGB32_Premultiplied);
  framed.fill(Qt::transparent);
  QPainter painter(&framed);
  painter.drawImage(horizontal, vertical, image);
  return framed;
}

}  // namespace

QImage MissingPicture() {
  QImage blank(1, 1, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

QImage ReadPagePicture(const PagePicture& picture, bool localFiles) {
  const QImage image = ReadPicture(QString::fromStdString(picture.source), localFiles);
  if (image.isNull()) return MissingPicture();
  return WithMargins(image, picture.hspace, picture.vspace);
}

}  // namespace zelvo::ui
