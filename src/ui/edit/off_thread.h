#pragma once
// Work that may take long (writing the library) run on a thread of its own while the window
// waits with its controls disabled: the interface keeps painting, and nothing can touch the
// library meanwhile.
#include <functional>

class QWidget;

namespace zelvo::ui {

void RunWhileWindowWaits(QWidget* window, const std::function<void()>& work);

}  // namespace zelvo::ui
