#pragma once
// Whether the desktop lets the program place its windows and read where they are. A Wayland
// compositor does neither: there a remembered placement can give a window its size only.

namespace zelvo::ui {

bool CanPlaceWindows();

}  // namespace zelvo::ui
