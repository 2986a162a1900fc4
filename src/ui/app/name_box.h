#pragma once
// The editable box of names the main window picks artists and albums with. It holds its
// names as one list, set at once: with thousands of names, an item each and an insertion
// each take a visible while. Its drop-down list opens at least as wide as its longest name,
// which the narrow box itself would cut short; the names are measured when the list is about
// to open after they (or the list's font) changed, and the list lays out its rows without
// measuring each of them.
#include <QComboBox>
#include <QFont>
#include <QStringList>

class QStringListModel;

namespace zelvo {

class NameBox : public QComboBox {
 public:
  explicit NameBox(QWidget* parent = nullptr);

  // Replaces all names, in the given order.
  void SetNames(const QStringList& names);
  void showPopup() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void WidenDropDownToNames();

  QStringListModel* names_;
  bool widthKnown_ = false;
  bool focusedBefore_ = false;
  QFont measuredFont_;
};

}  // namespace zelvo
