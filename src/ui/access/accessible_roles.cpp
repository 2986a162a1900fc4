/*
 * Gives widgets an accessible role stored in a property. A factory installed on the first call
 * builds a RoleAccessible for any widget that carries the property. That interface reports the
 * role, falls back to a label's text for the name, and offers a queued press action for buttons
 * and links.
 */
#include "ui/access/accessible_roles.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>
#include <QVariant>

namespace zelvo::ui {
namespace {

// The role is stored as an int in this dynamic property. Its presence is what the factory tests.
constexpr char kRoleProperty[] = "zelvoAccessibleRole";

bool IsPressable(QAccessible::Role role) { return role == QAccessible::Button || role == QAccessible::Link; }

class RoleAccessible : public QAccessibleWidget {
 public:
  explicit RoleAccessible(QWidget* control) : QAccessibleWidget(control) {}

  QAccessible::Role role() const override {
    return static_cast<QAccessible::Role>(widget()->property(kRoleProperty).toInt());
  }

  QString text(QAccessible::Text kind) const override {
    QString text = QAccessibleWidget::text(kind);
    // The label's text is used only for the name, and only when no accessible name is set.
    if (kind != QAccessible::Name || !text.isEmpty()) return text;
    const auto* label = qobject_cast<const QLabel*>(widget());
    return label != nullptr ? label->text() : text;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    // The press action is listed only for a button or link while the widget is enabled.
    if (IsPressable(role()) && widget()->isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    if (action == pressAction() && IsPressable(role()) && widget()->isEnabled()) {
      // Later, as a button's animated click: a window the click opens runs its own event
      // loop, and the screen reader waits for the answer to its press until it returns.
      QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* MakeRoleAccessible(const QString&, QObject* object) {
  // nullptr leaves the object to Qt's own interfaces.
  if (object == nullptr || !object->isWidgetType() || !object->property(kRoleProperty).isValid()) return nullptr;
  return new RoleAccessible(static_cast<QWidget*>(object));
}

}  // namespace

void SetAccessibleRole(QWidget* control, QAccessible::Role role) {
  // The static initializer installs the factory once, on the first call, even when several threads
  // call it.
  static const bool installed = [] {
    QAccessible::installFactory(MakeRoleAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  control->setProperty(kRoleProperty, static_cast<int>(role));
}

void ReadAsText(QLabel* picture, const QString& text) {
  // The role is set before the name, as SetAccessibleRole requires.
  SetAccessibleRole(picture, QAccessible::StaticText);
  picture->setAccessibleName(text);
}

}  // namespace zelvo::ui
