#pragma once
// The editable box of names the main window picks artists and albums with. Its drop-down
// list opens at least as wide as its longest name, which the narrow box itself would cut
// short. With thousands of names, measuring them takes a while: they are measured when the
// list is about to open after they (or the list's font) changed, not each time the box is
// filled, and the list lays out its rows without measuring each of them.
#include <QComboBox>
#include <QFont>

namespace zelvo {

class NameBox : public QComboBox {
 public:
  explicit NameBox(QWidget* parent = nullptr);

  void showPopup() override;

 private:
  void WidenDropDownToNames();

  bool widthKnown_ = false;
  QFont measuredFont_;
};

}  // namespace zelvo
