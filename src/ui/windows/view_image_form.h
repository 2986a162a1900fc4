#pragma once
// The cover viewer: the album's large cover, first at its natural size and then stretched
// with the window; the window can be dragged by the picture, snaps to the edges of the
// work area, and saves the cover as a JPEG file.
#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <memory>

class QAction;
class QMenu;

namespace zelvo {

struct AppState;
class SaveDialogs;

// Draws its picture stretched to its own size, nearest neighbour, and reports the mouse.
class CoverImage : public QWidget {
  Q_OBJECT
 public:
  explicit CoverImage(QWidget* parent);
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

 signals:
  void MouseDown(Qt::MouseButton button, QPoint at);
  void MouseMove(QPoint at);
  void MouseUp();
  void DoubleClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
};

class TViewImageForm : public QDialog {
  Q_OBJECT
 public:
  // `dialogs` null: the real save and replace dialogs, modal over this window.
  TViewImageForm(AppState& state, QWidget* owner, SaveDialogs* dialogs = nullptr);
  ~TViewImageForm() override;

  CoverImage* Image = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* SaveImgMenu = nullptr;

  bool CoverLoaded() const { return coverLoaded_; }
  bool Dragging() const { return dragging_; }

  // Mouse positions are in the picture's coordinates.
  void ImageMouseDown(Qt::MouseButton button, QPoint at);
  void ImageMouseMove(QPoint at);
  void ImageMouseUp();
  void ImageDblClick();  // saves the cover
  void SaveImgMenuClick();

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LoadCover();
  void SaveCover();
  void MoveSnapped(QPoint topLeft);

  AppState& state_;
  std::unique_ptr<SaveDialogs> ownDialogs_;
  SaveDialogs& dialogs_;
  bool coverLoaded_ = false;
  bool dragging_ = false;
  bool justDoubleClicked_ = false;
  bool snapping_ = false;
  QPoint dragStart_;
};

}  // namespace zelvo
