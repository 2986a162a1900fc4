#include "ui/windows/window_positions.h"

#include <QGuiApplication>

namespace zelvo::ui {

// Qt's Wayland plugins are all named "wayland" or "wayland-" + the kind of client buffer.
bool CanPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace zelvo::ui
