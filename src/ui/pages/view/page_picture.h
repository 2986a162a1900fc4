#pragma once
// The pictures a page shows, read by the text view before the page is laid out.
#include <QImage>

#include "ui/pages/view/page_repair.h"

namespace zelvo::ui {

// The picture that `picture` names, with its hspace and vspace as transparent margins: a
// "data:" address carried in the page, or a local file read only when it is a regular file
// of at most 16 MB. Anything else, or a picture that cannot be decoded, is an empty
// (transparent) picture, so that the view never falls back to reading a path itself.
QImage ReadPagePicture(const PagePicture& picture);

// What stands in for a picture that cannot be shown: nothing, as in a browser without alt text.
QImage MissingPicture();

}  // namespace zelvo::ui
