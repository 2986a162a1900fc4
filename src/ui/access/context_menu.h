#pragma once
// A control's own popup menu, opened by the mouse or by the keyboard (the menu key,
// Shift+F10). Opened by the keyboard, it comes with its first item selected, so that the
// arrows, Enter and the access keys work at once.
#include <functional>

class QMenu;
class QWidget;

namespace zelvo::ui {

// Makes `menu` the popup menu of `target` (and of its viewport, for a scrolled view).
// `beforeShow`, when given, runs first, to enable the menu's items for the moment.
void SetContextMenu(QWidget* target, QMenu* menu, std::function<void()> beforeShow = {});

}  // namespace zelvo::ui
