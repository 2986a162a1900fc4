#include "ui/windows/view_image_form.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/app/app_state.h"
#include "ui/access/accessible_names.h"
#include "ui/access/context_menu.h"
#include "ui/access/keyboard_click.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/resources/resources.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"
#include "ui/windows/cover_file_name.h"
#include "ui/windows/window_snap.h"

namespace zelvo {

namespace {

constexpr const char* kSaveTitle = "Сохранить обложку...";
constexpr const char* kSaveFilter = "Картинка в формате JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
const QSize kDesignedClientSize(204, 182);


std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

QString FromPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

// A screen reader meets the picture as a picture, not as an empty area of the window.
QAccessibleInterface* CoverImageAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(CoverImage::staticMetaObject.className()) || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

}  // namespace

CoverImage::CoverImage(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = (QAccessible::installFactory(CoverImageAccessible), true);
  (void)factoryInstalled;
}

void CoverImage::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void CoverImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawPixmap(rect(), picture_);
  painter.end();
  ui::PaintFocusFrame(*this);
}

void CoverImage::mousePressEvent(QMouseEvent* event) { emit MouseDown(event->button(), event->position().toPoint()); }

void CoverImage::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event->position().toPoint()); }

void CoverImage::mouseReleaseEvent(QMouseEvent*) { emit MouseUp(); }

// The second press of a double click is reported after the double click itself, as the
// viewer's drag logic expects.
void CoverImage::mouseDoubleClickEvent(QMouseEvent* event) {
  emit DoubleClick();
  emit MouseDown(event->button(), event->position().toPoint());
}

TViewImageForm::TViewImageForm(AppState& state, QWidget* owner, SaveDialogs* dialogs)
    : QDialog(owner),
      state_(state),
      ownDialogs_(dialogs != nullptr ? nullptr : std::make_unique<QtSaveDialogs>(this)),
      dialogs_(dialogs != nullptr ? *dialogs : *ownDialogs_) {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(100, 100);

  Image = new CoverImage(this);
  ui::SetAccessibleText(Image, QStringLiteral("Обложка альбома"),
                        QStringLiteral("Обложка в полный размер; меню по правой кнопке сохраняет её"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image);

  PopupMenu = new QMenu(this);
  SaveImgMenu = PopupMenu->addAction(ui::MenuIcon(ui::kIconSave), QStringLiteral("&Сохранить"));
  // The picture takes the focus so that the menu key opens its menu as the right button does.
  Image->setFocusPolicy(Qt::StrongFocus);
  ui::SetContextMenu(Image, PopupMenu);
  connect(SaveImgMenu, &QAction::triggered, this, &TViewImageForm::SaveImgMenuClick);
  connect(Image, &CoverImage::MouseDown, this, &TViewImageForm::ImageMouseDown);
  connect(Image, &CoverImage::MouseMove, this, &TViewImageForm::ImageMouseMove);
  connect(Image, &CoverImage::MouseUp, this, &TViewImageForm::ImageMouseUp);
  connect(Image, &CoverImage::DoubleClick, this, &TViewImageForm::ImageDblClick);

  LoadCover();
  SaveImgMenu->setEnabled(coverLoaded_);
  setWindowTitle(QStringLiteral("Обложка (") + FromCp1251(state_.AlbumInfo.Artist) + QStringLiteral(" - ") +
                 FromCp1251(state_.AlbumInfo.Album) + QStringLiteral(")"));
  // The window opens at the picture's natural size; the picture then follows the window.
  resize(coverLoaded_ ? Image->Picture().size() : kDesignedClientSize);
}

TViewImageForm::~TViewImageForm() = default;

// The large cover passes through the temporary picture file, which is removed at once.
void TViewImageForm::LoadCover() {
  if (state_.TempImageFile.empty()) return;
  const std::filesystem::path temp(state_.TempImageFile);
  try {
    state_.PakFile.ExtractEntry(BigCoverEntry(state_.AlbumInfo), temp);
  } catch (const std::exception&) {
    return;  // the viewer opens without a picture
  }
  std::error_code error;
  if (!std::filesystem::exists(temp, error)) return;
  const QPixmap picture(FromPath(temp));
  std::filesystem::remove(temp, error);
  if (picture.isNull()) return;  // not a picture Qt can read: nothing to show or save
  Image->SetPicture(picture);
  coverLoaded_ = true;
}

void TViewImageForm::ImageMouseDown(Qt::MouseButton button, QPoint at) {
  if (!justDoubleClicked_ && button == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = at;
  }
  justDoubleClicked_ = false;
}

void TViewImageForm::ImageMouseMove(QPoint at) {
  if (dragging_) MoveSnapped(pos() + at - dragStart_);
}

void TViewImageForm::ImageMouseUp() { dragging_ = false; }

void TViewImageForm::MoveSnapped(QPoint topLeft) {
  const QScreen* area = screen();
  if (area == nullptr) {
    move(topLeft);
    return;
  }
  const QRect frame(topLeft, frameGeometry().size());
  snapping_ = true;
  move(SnapToWorkArea(area->availableGeometry(), frame));
  snapping_ = false;
}

// Moves and resizes by the window system (the title bar, the borders) snap as well.
void TViewImageForm::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (!snapping_ && isVisible()) MoveSnapped(pos());
}

void TViewImageForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!snapping_ && isVisible()) MoveSnapped(pos());
}

// The press that comes with a double click must not start a drag after the dialog.
void TViewImageForm::ImageDblClick() {
  if (!coverLoaded_) return;
  justDoubleClicked_ = true;
  dragging_ = false;
  SaveCover();
}

// From the menu no press follows, so the flag stays clear and the next press drags.
void TViewImageForm::SaveImgMenuClick() { SaveCover(); }

void TViewImageForm::SaveCover() {
  if (!coverLoaded_) return;

  QString chosen = FromCp1251(ProposedCoverFileName(state_.AlbumInfo));
  FileDialogRequest request;
  request.Filter = QString::fromUtf8(kSaveFilter);
  request.Title = QString::fromUtf8(kSaveTitle);
  if (!dialogs_.ChooseSavePath(request, chosen)) return;
  const QString path = QString::fromStdString(CoverTargetPath(chosen.toStdString()));
  if (!dialogs_.ConfirmReplace(path)) return;

  // The stored JPEG bytes are written unchanged; the picture is not encoded again.
  const std::string entry = BigCoverEntry(state_.AlbumInfo);
  try {
    if (!state_.PakFile.ExtractEntry(entry, ToPath(path)))
      dialogs_.ShowError(QStringLiteral("Обложки нет в библиотеке: ") + FromCp1251(entry));
  } catch (const ArchiveError& error) {
    dialogs_.ShowError(QStringLiteral("Не удалось сохранить обложку: ") +
                       ArchiveErrorText(error, FromCp1251(state_.DataFileName)) + ".");
  } catch (const std::exception& error) {
    qWarning("Saving the cover failed: %s", error.what());  // English detail: for the log only
    dialogs_.ShowError(QStringLiteral("Не удалось сохранить обложку."));
  }
}

}  // namespace zelvo
