#pragma once
// A list box whose horizontal scroll range always covers its widest item, so that long
// track names can be scrolled into view. The width of an item is the width of its text
// followed by one "x", measured with the list's font.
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

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RowsInserted(int first, int last);
  void RowsAboutToBeRemoved(int first, int last);
  void RowsRemoved();
  void ModelReset();
  int WidestOfAll() const;
  void ApplyExtent();

  int widest_ = 0;
  bool recomputeAfterRemoval_ = false;
};

}  // namespace zelvo
