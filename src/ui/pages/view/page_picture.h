#pragma once
// The pictures a page shows, read by the text view before the page is laid out.
#include <QHash>
#include <QImage>
#include <QString>

#include "ui/pages/view/page_repair.h"

namespace zelvo::ui {

// The decoded pictures of one page take at most this much memory together: a picture file
// of a few bytes may declare an enormous canvas, and a page may show it thousands of times.
inline constexpr qint64 kMaxPagePictureBytes = 64 * 1024 * 1024;

// Reads the pictures of one page. A picture is a "data:" address carried in the page, or a
// local file read only when it is a regular file of at most 16 MB; without `localFiles`,
// only pictures the page carries itself are shown. An address the page names again is
// read and decoded once. Before a picture is decoded, the size its file declares is
// checked against what is left of the page's bound: a picture that does not fit is not
// decoded at all and is left out, as is anything that is not a raster picture or does not
// decode. A picture left out is an empty (transparent) one, so that the view never falls
// back to reading a path itself, and the rest of the page still shows.
class PagePictureReader {
 public:
  explicit PagePictureReader(bool localFiles, qint64 maxBytes = kMaxPagePictureBytes)
      : localFiles_(localFiles), bytesLeft_(maxBytes) {}

  // The picture with its hspace and vspace as transparent margins.
  QImage Read(const PagePicture& picture);

 private:
  QImage Decoded(const QString& source);
  // Takes `image` from what is left of the bound, or leaves it out when it does not fit.
  QImage Charged(const QImage& image);

  bool localFiles_;
  qint64 bytesLeft_;
  QHash<QString, QImage> decoded_;  // by source; a null picture for one left out
  QHash<QString, QImage> framed_;   // by source and margins
};

// What stands in for a picture that cannot be shown: nothing, as in a browser without alt text.
QImage MissingPicture();

}  // namespace zelvo::ui
