#pragma once
// A list box whose horizontal scroll range always covers its widest item, so that long
// track names can be scrolled into view. The width of an item is the width of its text
// followed by one "x", measured with the list's font.
//
// Picked() tells that the user chose the current item, by the mouse or the keyboard. The
// current row also changes without a choice (the focus coming back to a list without one
// makes its first row current, the program sets or clears a row), so a choice is told only
// when a mouse press, a drag to another row or a key leaves a current row that is selected.
#include <QListWidget>

namespace zelvo {

class TTextListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TTextListBox(QWidget* parent = nullptr);
  ~TTextListBox() override;

  // Replaces all items by `lines`, in the given order.
  void SetItems(const QStringList& lines);
  int WidestItemWidth() const { return widest_; }
  int ItemWidth(const QString& text) const;
  // Whether the row holds a separator line of the track list; false for no row.
  bool IsSeparatorRow(int row) const;

 signals:
  void Picked();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void RowsInserted(int first, int last);
  void RowsAboutToBeRemoved(int first, int last);
  void RowsRemoved();
  void ModelReset();
  int WidestOfAll() const;
  void ApplyExtent();
  void TellPick();

  int widest_ = 0;
  bool recomputeAfterRemoval_ = false;
};

}  // namespace zelvo
