#pragma once
// The text alone on the whole screen: the track's title above the text view, which the
// window borrows from the main window while it is shown, in the user's font and colours.
// Esc gives the view back (F11 too, through the main window's command added to it).
#include <QWidget>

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
  // The borrowed view, released to be put back; null when none is held.
  ui::TextView* Release();
  ui::TextView* View() const { return view_; }

 signals:
  // The user asked to leave the full screen (Esc, or the window was closed).
  void LeaveRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QVBoxLayout* layout_ = nullptr;
  ui::TextView* view_ = nullptr;
};

}  // namespace zelvo
