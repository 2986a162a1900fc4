#include "ui/pages/view/page_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "core/io/small_file.h"

namespace zelvo::ui {
namespace {

// A picture file larger than this is not shown: the pages are small and their pictures
// are thumbnails, and a page from the library must not make the view read huge files.
constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;

// Raster formats only, told by their content: a drawing format such as SVG may name other
// files and devices, which its reader would open.
bool IsRasterFormat(const QByteArray& format) {
  for (const char* raster : {"png", "jpeg", "jpg", "gif", "bmp", "webp"}) {
    if (format == raster) return true;
  }
  return false;
}

// The size of the picture once decoded, as far as its file declares it. A GIF is decoded
// onto the whole canvas its header declares, which the reader does not report.
QSize DeclaredSize(QImageReader& reader, const QByteArray& bytes) {
  QSize size = reader.size();
  if (reader.format() == "gif" && bytes.size() >= 10) {
    const auto word = [&bytes](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    size = size.expandedTo(QSize(word(6), word(8)));
  }
  return size;
}

// The memory the picture will take once decoded; -1 when its file declares no size.
qint64 DeclaredBytes(QImageReader& reader, const QByteArray& bytes) {
  const QSize size = DeclaredSize(reader, bytes);
  if (!size.isValid() || size.isEmpty()) return -1;
  const QImage::Format format = reader.imageFormat();
  const qint64 bitsPerPixel =
      format == QImage::Format_Invalid ? 32 : std::max<qint64>(32, QImage::toPixelFormat(format).bitsPerPixel());
  return qint64(size.width()) * size.height() * bitsPerPixel / 8;
}

// Decodes `bytes` unless the picture they declare would take more than `maxBytes`.
QImage Decode(const QByteArray& bytes, qint64 maxBytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  if (!IsRasterFormat(reader.format())) return {};
  const qint64 declared = DeclaredBytes(reader, bytes);
  if (declared < 0 || declared > maxBytes) return {};
  reader.setAutoTransform(true);
  // The reader's own limit, in whole megabytes, for a file whose frames outgrow what it declares.
  reader.setAllocationLimit(static_cast<int>(std::max<qint64>(1, maxBytes / (1024 * 1024))));
  return reader.read();
}

// The bytes of the picture a "data:" address carries in the page ("data:image/png;base64,...").
QByteArray DataPictureBytes(const QString& source) {
  const qsizetype comma = source.indexOf(u',');
  if (comma < 0) return {};
  const QByteArray payload = QUrl::fromPercentEncoding(source.mid(comma + 1).toLatin1()).toLatin1();
  const bool base64 = source.left(comma).endsWith(u";base64", Qt::CaseInsensitive);
  return base64 ? QByteArray::fromBase64(payload) : payload;
}

// The local file an img src names, or an empty text for anything that is not a file.
QString PictureFilePath(const QString& source) {
  const QUrl url(source);
  if (url.isLocalFile()) return url.toLocalFile();
  const bool windowsDrivePath = source.size() > 2 && source[1] == u':' && source[0].isLetter();
  if (url.scheme().isEmpty() || windowsDrivePath) return source;
  return {};
}

QByteArray PictureFileBytes(const QString& path) {
  const auto bytes = ReadSmallRegularFile(QFile::encodeName(path).toStdString(), kMaxPictureBytes);
  return bytes ? QByteArray::fromStdString(*bytes) : QByteArray();
}

QByteArray PictureBytes(const QString& source, bool localFiles) {
  if (source.isEmpty()) return {};
  if (source.startsWith(u"data:", Qt::CaseInsensitive)) return DataPictureBytes(source);
  if (!localFiles) return {};
  const QString path = PictureFilePath(source);
  return path.isEmpty() ? QByteArray() : PictureFileBytes(path);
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

QImage PagePictureReader::Read(const PagePicture& picture) {
  const QString source = QString::fromStdString(picture.source);
  const QString key = QStringLiteral("%1 %2 ").arg(picture.hspace).arg(picture.vspace) + source;
  const auto known = framed_.constFind(key);
  if (known != framed_.cend()) return *known;
  const QImage image = Decoded(source);
  QImage framed;
  if (image.isNull()) {
    framed = MissingPicture();
  } else if (picture.hspace == 0 && picture.vspace == 0) {
    framed = image;  // shares the decoded picture's memory
  } else {
    const qint64 framedBytes = qint64(image.width() + 2 * picture.hspace) * (image.height() + 2 * picture.vspace) * 4;
    framed = framedBytes <= bytesLeft_ ? Charged(WithMargins(image, picture.hspace, picture.vspace)) : QImage();
    if (framed.isNull()) framed = MissingPicture();
  }
  framed_.insert(key, framed);
  return framed;
}

QImage PagePictureReader::Decoded(const QString& source) {
  const auto known = decoded_.constFind(source);
  if (known != decoded_.cend()) return *known;
  QImage image;
  if (bytesLeft_ > 0) {
    const QByteArray bytes = PictureBytes(source, localFiles_);
    if (!bytes.isEmpty()) image = Charged(Decode(bytes, bytesLeft_));
  }
  decoded_.insert(source, image);
  return image;
}

QImage PagePictureReader::Charged(const QImage& image) {
  if (image.isNull() || image.sizeInBytes() > bytesLeft_) return {};
  bytesLeft_ -= image.sizeInBytes();
  return image;
}

}  // namespace zelvo::ui
