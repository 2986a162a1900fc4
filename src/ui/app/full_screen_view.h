#pragma once
// The text alone on the whole screen, read as a lyrics screen is: the track's title above,
// the text view in a column in the middle, which the window borrows from the main window
// while it is shown, in the user's font and colours. Esc gives the view back (F11 too,
// through the main window's command added to it).
#include <QFont>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zelvo {

namespace ui {
class TextView;
}

class FullScreenView : public QWidget {
  Q_OBJECT

 public:
  explicit FullScreenView(QWidget* owner);

  QLabel* TitleLabel = nullptr;

  // Takes the view and shows it full screen under `title`.
  void Enter(ui::TextView* view, const QString& title);
  void SetTitle(const QString& title);
  // The title's font at 100 %, and the zoom it is shown at, the text's.
  void SetTitleFont(const QFont& font);
  void SetTitleZoom(int percent);
  // The borrowed view, released to be put back; null when none is held.
  ui::TextView* Release();
  ui::TextView* View() const { return view_; }

 signals:
  // The user asked to leave the full screen (Esc, or the window was closed).
  void LeaveRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitColumn();

  QVBoxLayout* layout_ = nullptr;
  QHBoxLayout* column_ = nullptr;  // the view between two equal stretches
  QFont titleFont_;
  ui::TextView* view_ = nullptr;
};

}  // namespace zelvo
