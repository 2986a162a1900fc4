#pragma once
// What pictures a text view shows, for the view's tests.
#include <QList>
#include <QSize>

namespace zelvo::ui {
class TextView;
}

// The sizes of the pictures the view shows, in page order (without a given width or height).
QList<QSize> ShownPictureSizes(const zelvo::ui::TextView& view);
