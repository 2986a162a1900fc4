#pragma once
// The album details window: artist, title, year and description of the album in view, as
// read-only text that can be copied.
#include <QDialog>
#include <string>

#include "ui/windows/remembered_placement.h"

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace zelvo {

struct AppState;
struct InfoAlbumTP;
class ReadOnlyTextMenu;

// Where the details window was when it last closed; kept in memory for the run only.
using DetailPlacement = WindowPlacement;

// The placement shared by every details window of the run.
DetailPlacement& RunDetailPlacement();

// The window's text: "Исполнитель: " artist, "Альбом: " title, "Год выпуска: " year, an
// empty line, then the description (whose lines end in CR LF). UTF-8.
std::string DetailText(const InfoAlbumTP& album);

class TDetailForm : public QDialog {
  Q_OBJECT
 public:
  // `placement` null: the run's shared placement.
  TDetailForm(AppState& state, QWidget* owner, DetailPlacement* placement = nullptr);

  QPlainTextEdit* DetailView = nullptr;
  QPushButton* OK = nullptr;
  ReadOnlyTextMenu* DetailView_Menu = nullptr;
  QAction* Copy = nullptr;
  QAction* SelectAll = nullptr;

  void DetailView_MenuPopup();
  void CopyClick();
  void SelectAllClick();

  // Every way of closing ends here; it stores the placement (FormClose).
  void done(int result) override;

 private:
  DetailPlacement& placement_;
};

}  // namespace zelvo
