#pragma once
// Work that may take long (writing the library) run on a thread of its own while the window
// waits with its controls disabled: the interface keeps painting, and nothing can touch the
// library meanwhile.
#include <functional>

class QWidget;

namespace zelvo::ui {

void RunWhileWindowWaits(QWidget* window, const std::function<void()>& work);

}  // namespace zelvo::ui

namespace zelvo::ui {

// Runs `work` on a thread of its own and serves the window's events until it ends: the
// window stays usable (its "Отмена" sets the flag the work checks).
void RunWhileWindowServes(const std::function<void()>& work);

}  // namespace zelvo::ui
