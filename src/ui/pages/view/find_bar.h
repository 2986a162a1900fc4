#pragma once
// The find bar at the bottom of a text view, below its text, as browsers have it: every place of the
// typed phrase highlighted as it is typed, the current one in another colour and scrolled
// into view, "N из M" beside the box. It matches as the phrase search does: letters only,
// ё as е, case off unless asked, whatever lies between the letters passed over.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/search/letter_map.h"
#include "ui/pages/view/text_find.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QShortcut;
class QLineEdit;
class QToolButton;

namespace zelvo::ui {

class TextView;

class FindBar : public QWidget {
  Q_OBJECT

 public:
  // The bar belongs to `view` and takes its room at the bottom while it is open.
  explicit FindBar(TextView* view);

  QLineEdit* FindText = nullptr;
  QLabel* CountLabel = nullptr;
  QToolButton* PreviousBt = nullptr;
  QToolButton* NextBt = nullptr;
  QCheckBox* CaseBox = nullptr;
  QToolButton* CloseBt = nullptr;

  // Opens the bar with the focus in its box, its text selected.
  void Open();
  // Opens the bar on `phrase`: every place highlighted, the first one in view.
  void ShowPhrase(const QString& phrase, bool caseSensitive);
  void Close();
  // The next and previous place, round from the last to the first and back.
  void Next();
  void Previous();

  // What the view shows now: the places found and the current one (-1: none).
  int Count() const { return static_cast<int>(spans_.size()); }
  int Current() const { return current_; }
  const std::vector<search::TextSpan>& Places() const { return spans_; }
  // Finds at once what is typed (typing itself leaves it to the event loop).
  void FindNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  // The controls in one row, or in two where the view is narrow.
  void Arrange(bool twoRows);
  bool NeedsTwoRows(int width) const;
  void Place();
  // `fromStart`: the first place becomes the current one, else the first in view.
  void Refind(bool fromStart = false);
  void Highlight();
  void ShowCurrent();
  void ShowCount();

  TextView* view_;
  QLabel* caption_ = nullptr;
  QGridLayout* grid_ = nullptr;
  bool twoRows_ = false;
  QShortcut* closeKey_ = nullptr;
  PagePhraseFinder finder_;
  std::vector<search::TextSpan> spans_;
  int current_ = -1;
  // Typing asks for a search; the search runs once the typed keys are handled, so a burst
  // of keys costs one search and the box never waits for the view.
  QTimer findTimer_;
};

}  // namespace zelvo::ui
