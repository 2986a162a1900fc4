/*
 * Opens a given menu on a widget's context-menu events. It works through an event filter owned by
 * the target and also installed on a scroll area's viewport. Keyboard-opened menus get their first
 * usable item selected.
 */
#include "ui/access/context_menu.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

namespace zelvo::ui {
namespace {

class ContextMenuOpener : public QObject {
 public:
  // The target is the parent, so the opener is deleted with the target.
  ContextMenuOpener(QWidget* target, QMenu* menu, std::function<void()> beforeShow)
      : QObject(target), menu_(menu), beforeShow_(std::move(beforeShow)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // QPointer turns null once the menu is deleted. The event then goes on as usual.
    if (event->type() != QEvent::ContextMenu || menu_.isNull()) return false;
    const auto& request = *static_cast<QContextMenuEvent*>(event);
    if (beforeShow_) beforeShow_();
    menu_->popup(request.globalPos());
    if (request.reason() == QContextMenuEvent::Keyboard) {
      for (QAction* action : menu_->actions()) {
        // The first action that is enabled, visible and not a separator is selected.
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
          menu_->setActiveAction(action);
          break;
        }
      }
    }
    // Returning true consumes the event, so the target's own handler opens no second menu.
    return true;
  }

 private:
  QPointer<QMenu> menu_;
  std::function<void()> beforeShow_;
};

}  // namespace

void SetContextMenu(QWidget* target, QMenu* menu, std::function<void()> beforeShow) {
  auto* opener = new ContextMenuOpener(target, menu, std::move(beforeShow));
  target->setContextMenuPolicy(Qt::DefaultContextMenu);
  target->installEventFilter(opener);
  // In a scroll area the viewport receives the mouse events, so it needs the filter too.
  if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(target)) scrolled->viewport()->installEventFilter(opener);
}

}  // namespace zelvo::ui
