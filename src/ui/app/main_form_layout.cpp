// Placement of the controls. The window is designed for a client area of 600 x 578 with
// the status bar in it; the lists and the text panel follow the window's size the way
// their anchors say, the other controls keep their designed place.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "core/app/app_state.h"
#include "ui/access/accessible_names.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/app/window_fit.h"
#include "ui/pages/view/text_view.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"

namespace zelvo {

namespace {

constexpr int kDesignClientWidth = 600;
constexpr int kDesignClientHeight = 578;
constexpr int kMinimumWidth = 554;
constexpr int kMinimumHeight = 310;
constexpr int kLeftColumn = 8;
constexpr int kRightColumn = 208;
constexpr int kGroupWidth = 193;
constexpr int kListsTop = 120;
constexpr int kGap = 8;
constexpr int kBottomGap = 6;  // between the lower panels and the status bar

// What a window manager adds around the client area before it has framed the window: a
// generous guess (a title bar of two lines of the menu's text, borders of a few pixels), so
// that the title bar of a window that fills the screen stays on it.
QMargins ExpectedFrame(int menuHeight) {
  constexpr int kBorder = 4;
  return QMargins(kBorder, kBorder + menuHeight * 2, kBorder, kBorder);
}

}  // namespace

void TMainForm::SetDesignSize() {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  const int menuHeight = menuBar()->sizeHint().height();
  const QSize design(kDesignClientWidth, menuHeight + kDesignClientHeight);
  // The window opens in the middle of the desktop unless a remembered placement is restored.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    resize(design);
    return;
  }
  setGeometry(FitFirstPlacement(design, minimumSize(), screen->availableGeometry(), ExpectedFrame(menuHeight)));
}

void TMainForm::PlaceControls() {
  const int width = centralWidget()->width();
  const int height = centralWidget()->height();

  ArtistGroup->setGeometry(kLeftColumn, 8, kGroupWidth, 49);
  Artist->setGeometry(8, 18, 121, 24);
  InfoArBt->setGeometry(133, 18, 25, 24);
  ListArBt->setGeometry(160, 18, 25, 24);

  AlbumGroup->setGeometry(kLeftColumn, 64, kGroupWidth, 49);
  Album->setGeometry(8, 18, 177, 24);

  const int lowerHeight = std::max(0, height - kBottomGap - kListsTop);
  TrackGroup->setGeometry(kLeftColumn, kListsTop, kGroupWidth, lowerHeight);
  FindEd->setGeometry(8, 20, 120, 24);
  FindBt->setGeometry(132, 20, 53, 24);
  Track->setGeometry(8, 50, 177, std::max(0, lowerHeight - 50 - 36));
  SaveFileBt->setGeometry(8, lowerHeight - 32, 177, 26);

  InfoGroup->setGeometry(kRightColumn, 8, 329, 105);

  const int textWidth = std::max(0, width - kRightColumn - 9);
  if (state_.ProgramInfo.Up) {
    // The text panel covers the place of the information panel.
    TextGroup->setGeometry(kRightColumn, 8, textWidth, std::max(0, height - kBottomGap - 8));
  } else {
    TextGroup->setGeometry(kRightColumn, kListsTop, textWidth, lowerHeight);
  }
  UpBt->setGeometry(TextGroup->width() - 25 - kGap, 4, 25, 8);
  ViewText->setGeometry(8, 20, std::max(0, TextGroup->width() - 16),
                        std::max(0, TextGroup->height() - 28));
}

void TMainForm::ApplyLayout() {
  const bool up = state_.ProgramInfo.Up;
  InfoGroup->setVisible(!up);
  UpBt->setIcon(QIcon(ui::ResourcePixmap(up ? ui::res::kArrowDown : ui::res::kArrowUp)));
  UpBt->setToolTip(up ? "Вниз" : "Вверх");
  ui::SetAccessibleText(UpBt, up ? "Вниз" : "Вверх",
                        up ? "Вернуть панель сведений об альбоме над текстом" : "Поднять текст на место панели сведений об альбоме");
  PlaceControls();
}

void TMainForm::UpBtClick() {
  state_.ProgramInfo.Up = !state_.ProgramInfo.Up;
  ApplyLayout();
}

}  // namespace zelvo
