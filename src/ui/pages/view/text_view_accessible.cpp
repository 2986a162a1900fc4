/*
 * Replaces Qt's accessibility reading of text browsers marked by ReadAsShown with one of its own.
 * A factory, installed once, answers only for marked views with a TextViewAccessible, which gives
 * the text by document positions and treats the selection as the caret and selection. When the
 * selection covers a link, the view gains one extra child, a LinkAccessible, kept as long as the
 * same link stays selected and deleted through Qt when it changes. AnnounceFocusedLink sends a
 * focus event for that child, and pressing it selects the link again and posts Enter to the view.
 */
#include "ui/pages/view/text_view_accessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>

namespace zelvo::ui {
namespace {

// The dynamic property that marks a view for the factory; views without it keep Qt's own reading.
constexpr char kReadAsShownProperty[] = "zelvoReadAsShown";

// The link the view's selection covers: Tab selects a link's whole text.
struct FocusedLink {
  // Document positions of the link's text: Start is the selection start and End the selection end.
  int Start = 0;
  int End = 0;
  QString Href;
  bool Valid() const { return End > Start; }
  bool operator==(const FocusedLink&) const = default;
};

FocusedLink LinkSelectedIn(const QTextBrowser& view) {
  const QTextCursor selection = view.textCursor();
  if (!selection.hasSelection()) return {};
  QTextCursor first(view.document());
  // For a selection from 10 to 15 the cursor goes to 11 and so reads the format of character 10.
  first.setPosition(selection.selectionStart() + 1);  // the format of the character before
  const QTextCharFormat format = first.charFormat();
  if (!format.isAnchor()) return {};
  return {selection.selectionStart(), selection.selectionEnd(), format.anchorHref()};
}

// The text between two positions as shown: the document's plain text, in which the marks
// of tables and the separators of paragraphs and lines are line ends, one for one, so that
// every position stays where it was.
QString ShownText(const QTextBrowser& view, int start, int end) {
  // For start 4 and end 9 this gives the five characters at positions 4 to 8.
  return view.document()->toPlainText().mid(start, end - start);
}

// The link Tab has reached: named by its text, pressed as Enter presses it.
class LinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // view_ is a QPointer, so it reads null once the view is deleted, and isValid and doAction then
  // see that.
  LinkAccessible(QTextBrowser* view, FocusedLink link) : view_(view), link_(std::move(link)) {}

  const FocusedLink& Link() const { return link_; }

  bool isValid() const override { return view_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::Link; }

  QString text(QAccessible::Text kind) const override {
    // simplified turns the line ends left by table marks and line breaks into single spaces, so a
    // name split as "Headline\nText" is read as "Headline Text".
    if (kind == QAccessible::Name) return ShownText(*view_, link_.Start, link_.End).simplified();
    if (kind == QAccessible::Description) return link_.Href;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    state.linked = true;
    // Focused only while the view has focus and its selection still covers exactly this link.
    state.focused = view_->hasFocus() && LinkSelectedIn(*view_) == link_;
    state.invisible = !view_->isVisible();
    return state;
  }

  QRect rect() const override {
    QTextCursor at(view_->document());
    at.setPosition(link_.Start);
    // The area joins the caret rectangles at the link's start and end, so a link wrapped over two
    // lines gets one box spanning both; it is then moved from viewport to screen coordinates.
    QRect area = view_->cursorRect(at);
    at.setPosition(link_.End);
    area = area.united(view_->cursorRect(at));
    return QRect(view_->viewport()->mapToGlobal(area.topLeft()), area.size());
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    // Only the press action is known; a view already deleted is left alone.
    if (action != pressAction() || view_ == nullptr) return;
    QTextCursor selection(view_->document());
    selection.setPosition(link_.Start);
    selection.setPosition(link_.End, QTextCursor::KeepAnchor);
    // The link is selected again first, since the Enter posted below acts on the view's current
    // selection.
    view_->setTextCursor(selection);
    // Later, as a button's press: the reader waits for its answer until a window the link
    // opens has closed again.
    QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
  }

 private:
  QPointer<QTextBrowser> view_;
  FocusedLink link_;
};

class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // Reported as editable text so readers offer caret and selection navigation; state() says
  // whether it is read-only.
  explicit TextViewAccessible(QTextBrowser* view) : QAccessibleWidget(view, QAccessible::EditableText) {}
  ~TextViewAccessible() override { DropLink(); }

  // The link Tab has reached, one interface for as long as it stays reached; none when
  // the selection is no link.
  LinkAccessible* Link() const {
    const FocusedLink now = LinkSelectedIn(*View());
    // The same interface is returned while the selected link is unchanged, so a reader sees one
    // object for it; otherwise the old one is deleted before a new one is made.
    if (link_ != nullptr && link_->Link() == now) return link_;
    DropLink();
    if (!now.Valid()) return nullptr;
    link_ = new LinkAccessible(View(), now);
    QAccessible::registerAccessibleInterface(link_);
    return link_;
  }

  // The link, when there is one, is the last child: with three children of its own, the link has
  // index 3.
  int childCount() const override { return QAccessibleWidget::childCount() + (Link() != nullptr ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (index == QAccessibleWidget::childCount()) return Link();
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only the link currently held is recognised here; any other child is left to the widget's own
    // lookup.
    if (child != nullptr && child == link_) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = View()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    // The whole plain text, whose positions match those of text(start, end) and of the caret.
    if (kind == QAccessible::Value) return View()->document()->toPlainText();
    return QAccessibleWidget::text(kind);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text and the caret.
  QString text(int startOffset, int endOffset) const override { return ShownText(*View(), startOffset, endOffset); }
  // The document counts the separator that ends its last paragraph; it is left out, so an empty
  // view reports 0.
  int characterCount() const override { return View()->document()->characterCount() - 1; }
  int cursorPosition() const override { return View()->textCursor().position(); }
  void setCursorPosition(int position) override { Select(position, position); }

  // The selection: a text view has one at most.
  int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override {
    const QTextCursor cursor = View()->textCursor();
    const bool there = index == 0 && cursor.hasSelection();
    *startOffset = there ? cursor.selectionStart() : 0;
    *endOffset = there ? cursor.selectionEnd() : 0;
  }
  void addSelection(int startOffset, int endOffset) override { Select(startOffset, endOffset); }
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0) Select(startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) Select(cursorPosition(), cursorPosition());
  }

  // Where the characters are on the screen.
  QRect characterRect(int offset) const override {
    QTextCursor at(View()->document());
    // Out-of-range offsets are clamped to the text, so a reader asking past the end gets the last
    // position.
    at.setPosition(std::clamp(offset, 0, characterCount()));
    QRect area = View()->cursorRect(at);
    at.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // The caret rectangle is a thin line, so its width is replaced by the advance of the one
    // character after the offset, measured in that character's own font.
    area.setWidth(QFontMetrics(at.charFormat().font()).horizontalAdvance(at.selectedText()));
    return QRect(View()->viewport()->mapToGlobal(area.topLeft()), area.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return View()->cursorForPosition(View()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int startIndex, int) override {
    QTextCursor at(View()->document());
    at.setPosition(std::clamp(startIndex, 0, characterCount()));
    const QRect area = View()->cursorRect(at);
    if (!View()->viewport()->rect().contains(area)) {
      // cursorRect is in viewport coordinates, so adding its top moves the position to the
      // viewport's top edge; a position already inside the viewport causes no scroll.
      View()->verticalScrollBar()->setValue(View()->verticalScrollBar()->value() + area.top());
    }
  }
  // No formatting is reported: one run with no attributes covers the whole text.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  QTextBrowser* View() const { return static_cast<QTextBrowser*>(widget()); }

  // The anchor goes at start and the position at end, so end below start gives a backward
  // selection; both are clamped to the text first.
  void Select(int start, int end) {
    QTextCursor cursor(View()->document());
    cursor.setPosition(std::clamp(start, 0, characterCount()));
    cursor.setPosition(std::clamp(end, 0, characterCount()), QTextCursor::KeepAnchor);
    View()->setTextCursor(cursor);
  }

  void DropLink() const {
    if (link_ == nullptr) return;
    // Qt deletes the registered object itself; link_ is cleared so it never points at a deleted
    // interface.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(link_));
    link_ = nullptr;
  }

  mutable LinkAccessible* link_ = nullptr;  // registered with Qt, which deletes it when told
};

// Any other object, or a browser without the property, gets nullptr, which lets Qt fall back to
// its own interface.
QAccessibleInterface* MakeTextViewAccessible(const QString&, QObject* object) {
  auto* view = qobject_cast<QTextBrowser*>(object);
  if (view == nullptr || !view->property(kReadAsShownProperty).toBool()) return nullptr;
  return new TextViewAccessible(view);
}

}  // namespace

void ReadAsShown(QTextBrowser& view) {
  // A static local is initialised once, so the factory is installed once however many views are
  // marked.
  static const bool installed = [] {
    QAccessible::installFactory(MakeTextViewAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  view.setProperty(kReadAsShownProperty, true);
  // Qt may have read the view while it was being made, before it was marked: that reading
  // goes, and the next one is made here.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
  // An interface already of this kind, from an earlier call on the same view, is kept; only Qt's
  // own is deleted, so the next query goes through the factory.
  if (read != nullptr && dynamic_cast<TextViewAccessible*>(read) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
  }
}

void AnnounceFocusedLink(QTextBrowser& view) {
  // Without an active assistive technology nothing is queried, so no interfaces are made just to
  // be announced.
  if (!QAccessible::isActive()) return;
  auto* accessible = dynamic_cast<TextViewAccessible*>(QAccessible::queryAccessibleInterface(&view));
  LinkAccessible* link = accessible != nullptr ? accessible->Link() : nullptr;
  if (link == nullptr) return;
  // The focus event names the link interface, not the view, so the reader announces the link's
  // name.
  QAccessibleEvent focus(link, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

}  // namespace zelvo::ui
