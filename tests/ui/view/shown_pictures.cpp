/*
 * Collects the size of every picture a text view's document holds, walking each fragment of each
 * block in document order. For each image fragment it fetches the document's image resource under
 * the format's name and records the held image's size, so any width or height written on the tag
 * is ignored. A resource that is not a QImage gives an invalid QSize in that slot, which keeps the
 * list aligned with the pictures in the page.
 */
#include "shown_pictures.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include "ui/pages/view/text_view.h"

QList<QSize> ShownPictureSizes(const zelvo::ui::TextView& view) {
  QList<QSize> sizes;
  const QTextDocument* doc = view.document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
      // A resource held as something other than a QImage, or not held at all, still adds an entry,
      // namely the invalid QSize().
      sizes << (data.userType() == QMetaType::QImage ? data.value<QImage>().size() : QSize());
    }
  }
  return sizes;
}
