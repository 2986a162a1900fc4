// Construction of the main window: controls, captions, hints, menus and the tray icon.
#include "ui/app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <algorithm>

#include "core/app/app_state.h"
#include "ui/access/accessible_names.h"
#include "ui/access/context_menu.h"
#include "ui/app/box_tool_tip.h"
#include "ui/app/cover_label.h"
#include "ui/app/elided_label.h"
#include "ui/app/interface_font.h"
#include "ui/app/set_lists_controller.h"
#include "ui/app/text_list_box.h"
#include "ui/online/version_check.h"
#include "ui/pages/view/text_view.h"
#include "ui/search/library_readers.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"

namespace zelvo {

// The order of the steps matters: the controls come first because the popup menus attach to
// ViewText, Artist, Album and FindEd. The title is set before CreateTray, which copies it into the
// tray tooltip. FormCreate runs last, once every control, menu and the library readers exist.
TMainForm::TMainForm(const MainFormSetup& setup, QWidget* parent)
    : QMainWindow(parent), setup_(setup), state_(*setup.State) {
  setObjectName("MainForm");
  // The title is a run of UTF-8 bytes given by data and size, so its length comes from size() and
  // not from a terminating zero.
  setWindowTitle(QString::fromUtf8(kApplicationTitleUtf8.data(), kApplicationTitleUtf8.size()));
  CreateControls();
  CreateMenus();
  CreateVersionCheck();
  CreatePopupMenus();
  CreateTray();
  CreateReadingCommands();
  // The set lists receive the window, the shared state, the settings and the messages, and they
  // run their dialogs through this window's RunModal.
  ui::AttachSetLists(*this, state_, *setup_.Settings, *setup_.Messages, [this](QDialog& dialog) { RunModal(dialog); });
  ConnectSelectionFlow();
  libraryReaders_ = new LibraryReaders(state_, Status, this);  // before the library opens
  FormCreate();
}

// Drops only connections whose receiver is this window; the children's connections among
// themselves stay until Qt deletes them.
TMainForm::~TMainForm() {
  // Controls that lose the focus while the window is taken apart still send signals (a combo
  // box whose edited text names one of its items reports that item as chosen); none of them
  // may reach this half-destroyed window.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

namespace {

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  return group;
}

// Auto-raise keeps the button flat until the pointer is over it; the hint becomes only the
// tooltip, and callers set the accessible texts.
QToolButton* MakePictureButton(QWidget* parent, const char* name, const QString& hint,
                               const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setIcon(icon);
  button->setAutoRaise(true);
  return button;
}

// The follower is installed before the box is laid out; later resize events and text edits then
// switch the tooltip between the hint and the whole name.
NameBox* MakeNameBox(QWidget* parent, const char* name, const QString& hint) {
  auto* box = new NameBox(parent);
  box->setObjectName(name);
  FollowCutTextWithToolTip(box, hint);
  return box;
}

}  // namespace

// setCentralWidget comes before CreateInfoGroup and CreateTextGroup because both take
// centralWidget() as the parent of their groups.
void TMainForm::CreateControls() {
  auto* client = new QWidget(this);
  client->setObjectName("Client");
  setCentralWidget(client);

  Status = new QStatusBar(this);
  Status->setObjectName("Status");
  setStatusBar(Status);
  // The library count starts at "0", centred in at least 50 pixels.
  StatusCount = new QLabel("0", Status);
  StatusCount->setAlignment(Qt::AlignCenter);
  StatusCount->setMinimumWidth(50);
  StatusTrack = new ElidedLabel(Status);
  StatusTrack->setMinimumWidth(50);
  // A screen reader reads these as shown; the descriptions tell what the values are.
  ui::SetAccessibleText(StatusCount, QString(), "Текстов в библиотеке");
  ui::SetAccessibleText(StatusTrack, QString(), "Показанный текст");
  Status->addWidget(StatusCount);
  // The track label takes all the remaining width (stretch 1) and elides a long name there, with
  // the whole name in its tooltip.
  Status->addWidget(StatusTrack, 1);

  ArtistGroup = MakeGroup(client, "ArtistGroup", "Исполнитель:");
  Artist = MakeNameBox(ArtistGroup, "Artist", "Выбрать исполнителя");
  InfoArBt = MakePictureButton(ArtistGroup, "InfoArBt", "Информация об этом исполнителе",
                               QIcon(ui::ResourcePixmap(ui::res::kInfoButton)));
  ListArBt = MakePictureButton(ArtistGroup, "ListArBt", "Список исполнителей",
                               QIcon(ui::ResourcePixmap(ui::res::kListButton)));
  ui::SetAccessibleText(InfoArBt, "Об исполнителе", "Показать страницу об этом исполнителе");
  ui::SetAccessibleText(ListArBt, "Список исполнителей", "Открыть список всех исполнителей библиотеки");
  connect(ListArBt, &QToolButton::clicked, this, [this] { ListArBtClick(); });

  AlbumGroup = MakeGroup(client, "AlbumGroup", "Альбом:");
  Album = MakeNameBox(AlbumGroup, "Album", "Выбрать альбом");

  TrackGroup = MakeGroup(client, "TrackGroup", "Список текстов:");
  FindEd = new QLineEdit(TrackGroup);
  FindEd->setObjectName("FindEd");
  FindEd->setToolTip("Поиск текстов");
  ui::SetAccessibleText(FindEd, "Поиск текстов", "Название текста для поиска; Enter начинает поиск");
  FindBt = new QPushButton("Поиск", TrackGroup);
  FindBt->setObjectName("FindBt");
  FindBt->setToolTip("Поиск текстов");
  Track = new TTextListBox(TrackGroup);
  Track->setObjectName("Track");
  SaveFileBt = new QPushButton("Сохранить текст", TrackGroup);
  SaveFileBt->setObjectName("SaveFileBt");
  SaveFileBt->setToolTip("Сохранить текст");
  // Starts disabled, as SaveText_Menu does; the two are enabled elsewhere.
  SaveFileBt->setEnabled(false);

  CreateInfoGroup();
  CreateTextGroup();
}

// The info group is laid out by fixed geometry, not a layout. Captions are measured in the group's
// font, so the values start right after the widest caption.
void TMainForm::CreateInfoGroup() {
  InfoGroup = MakeGroup(centralWidget(), "InfoGroup", "Инфо:");
  const QString captions[] = {"Исполнитель:", "Альбом:", "Год выпуска:"};
  const char* valueNames[] = {"ArL2", "AlL2", "YeL2"};
  int captionWidth = 0;
  for (const QString& caption : captions) {
    captionWidth = std::max(captionWidth, InfoGroup->fontMetrics().horizontalAdvance(caption));
  }
  // Example: if the widest caption measures 70 px, the values start at 8 + 70 + 6 = 84 and are 236
  // − 84 = 152 px wide.
  const int valueLeft = 8 + captionWidth + 6;
  ElidedLabel* values[3] = {};
  for (int row = 0; row < 3; ++row) {
    auto* caption = new QLabel(captions[row], InfoGroup);
    // Rows are 19 px apart, at y 18, 37 and 56, each 17 tall. The caption box is 4 px wider than
    // its text.
    caption->setGeometry(8, 18 + row * 19, captionWidth + 4, 17);
    values[row] = new ElidedLabel("-", InfoGroup);
    values[row]->setObjectName(valueNames[row]);
    // The description is the caption without its final colon, so "Год выпуска:" becomes "Год
    // выпуска".
    ui::SetAccessibleText(values[row], QString(), captions[row].chopped(1));
    values[row]->setFont(ui::InformationValueFont());
    // The values use the narrow face and end at x 236, just left of the cover at x 240, so wider
    // captions shrink them.
    values[row]->setGeometry(valueLeft, 18 + row * 19, 236 - valueLeft, 17);
  }
  // Array order follows captions: artist, album, year.
  ArL2 = values[0];
  AlL2 = values[1];
  YeL2 = values[2];
  DetailBt = new QPushButton("Подробнее", InfoGroup);
  DetailBt->setObjectName("DetailBt");
  DetailBt->setToolTip("Подробнее об этом альбоме");
  // Sits at y 76, below the third row, which ends at 56 + 17 = 73.
  DetailBt->setGeometry(8, 76, 90, 23);
  DetailBt->setEnabled(false);
  ImageAlbum = new CoverLabel(InfoGroup);
  ImageAlbum->setObjectName("ImageAlbum");
  ImageAlbum->setToolTip("Обложка");
  ui::SetAccessibleText(ImageAlbum, "Обложка альбома", "Открыть обложку в полный размер");
  // The 81 by 77 thumbnail fills the right side of the group; CoverLabel draws the picture from
  // its top left and clips it.
  ImageAlbum->setGeometry(240, 20, 81, 77);
}

void TMainForm::CreateTextGroup() {
  TextGroup = MakeGroup(centralWidget(), "TextGroup", "Текст:");
  UpBt = new QToolButton(TextGroup);
  UpBt->setObjectName("UpBt");
  UpBt->setCursor(Qt::PointingHandCursor);
  UpBt->setAutoRaise(true);
  // A flat button with a pointing-hand cursor and a 25 by 8 icon area.
  UpBt->setIconSize(QSize(25, 8));
  ViewText = new ui::TextView(TextGroup);
  ViewText->setObjectName("ViewText");
  ui::SetAccessibleText(ViewText, "Текст", "Страница выбранного текста, исполнителя или библиотеки");
}

// Within one menu each access key letter must differ. "С&татистика" takes "т" because "&Сохранить"
// holds "С", and "Поиск &фразы" takes "ф" because "&Поиск текстов" holds "П".
void TMainForm::CreateMenus() {
  QMenu* fileMenu = menuBar()->addMenu("&Файл");
  SaveText_Menu = fileMenu->addAction(ui::MenuIcon(ui::kIconSave), "&Сохранить текст...");
  SaveText_Menu->setShortcut(QKeySequence("Ctrl+S"));
  SaveText_Menu->setEnabled(false);
  CreatePrintMenu(fileMenu);
  fileMenu->addSeparator();
  Update_Menu = fileMenu->addAction(ui::MenuIcon(ui::kIconUpdate), "&Обновить программу");
  fileMenu->addSeparator();
  Settings_Menu = fileMenu->addAction(ui::MenuIcon(ui::kIconSettings), "&Настройки");
  Statistic_Menu = fileMenu->addAction(ui::MenuIcon(ui::kIconInfo), "С&татистика");
  fileMenu->addSeparator();
  Exit_Menu = fileMenu->addAction(ui::MenuIcon(ui::kIconExit), "&Выход");

  QMenu* searchMenu = menuBar()->addMenu("&Поиск");
  Search_Menu = searchMenu->addAction(ui::MenuIcon(ui::kIconSearch), "&Поиск текстов");
  SearchPhrase_Menu = searchMenu->addAction(ui::MenuIcon(ui::kIconSearch), "Поиск &фразы");

  QMenu* helpMenu = menuBar()->addMenu("&Справка");
  CheckVer_Menu = helpMenu->addAction(ui::MenuIcon(ui::kIconUpdate), "&Проверить наличие новой версии...");
  NewsSite = helpMenu->addAction(ui::MenuIcon(ui::kIconNews), "&Новости на сайте");
  Site_Menu = helpMenu->addAction(ui::MenuIcon(ui::kIconWeb), "&Веб-сайт программы");
  helpMenu->addSeparator();
  License_Menu = helpMenu->addAction(ui::MenuIcon(ui::kIconLicense), "&Лицензионное соглашение");
  About_Menu = helpMenu->addAction(ui::MenuIcon(ui::kIconInfo), "&О программе...");

  // The save command is the only one wrapped by Guarded; the others call their handlers directly.
  connect(SaveText_Menu, &QAction::triggered, this, Guarded([this] { SaveFileBtClick(); }));
  connect(Settings_Menu, &QAction::triggered, this, [this] { Settings_MenuClick(); });
  connect(Update_Menu, &QAction::triggered, this, [this] { Update_MenuClick(); });
  connect(Statistic_Menu, &QAction::triggered, this, [this] { Statistic_MenuClick(); });
  connect(Search_Menu, &QAction::triggered, this, [this] { FindBtClick(); });
  connect(SearchPhrase_Menu, &QAction::triggered, this, [this] { SearchPhrase_MenuClick(); });
  connect(Exit_Menu, &QAction::triggered, this, [this] { Exit_MenuClick(); });
  connect(CheckVer_Menu, &QAction::triggered, this, [this] { CheckVer_MenuClick(); });
  connect(NewsSite, &QAction::triggered, this, [this] { NewsSiteClick(); });
  connect(Site_Menu, &QAction::triggered, this, [this] { Site_MenuClick(); });
  connect(License_Menu, &QAction::triggered, this, [this] { License_MenuClick(); });
  connect(About_Menu, &QAction::triggered, this, [this] { About_MenuClick(); });
  CreateLibraryMenus(fileMenu);
}

// Fills a setup with the state, the messages, this window as owner and a RunModal callback for the
// check's dialogs. The check is a child of this window.
void TMainForm::CreateVersionCheck() {
  VersionCheckSetup check;
  check.State = &state_;
  check.Messages = setup_.Messages;
  check.Owner = this;
  check.RunModal = [this](QDialog& dialog) { RunModal(dialog); };
  VersionChecker = new VersionCheck(check, this);
}

void TMainForm::CreatePopupMenus() {
  Text_Menu = new QMenu(this);
  Text_Menu->setObjectName("Text_Menu");
  // Ctrl+C and Ctrl+A are shown beside the items in this popup.
  Copy_TextMenu = Text_Menu->addAction(ui::MenuIcon(ui::kIconCopy), "&Копировать");
  Copy_TextMenu->setShortcut(QKeySequence("Ctrl+C"));
  SelectAll_TextMenu = Text_Menu->addAction(ui::MenuIcon(ui::kIconSelectAll), "&Выделить все");
  SelectAll_TextMenu->setShortcut(QKeySequence("Ctrl+A"));
  connect(Copy_TextMenu, &QAction::triggered, this, [this] { ViewText->CopySelection(); });
  connect(SelectAll_TextMenu, &QAction::triggered, this, [this] { ViewText->SelectAll(); });
  // Text_MenuPopup is the callback passed with the menu for the text view.
  ui::SetContextMenu(ViewText, Text_Menu, [this] { Text_MenuPopup(); });

  Edit_Menu = new QMenu(this);
  Edit_Menu->setObjectName("Edit_Menu");
  Cut_EditMenu = Edit_Menu->addAction(ui::MenuIcon(ui::kIconCut), "&Вырезать");
  Copy_ArtistMenu = Edit_Menu->addAction(ui::MenuIcon(ui::kIconCopy), "&Копировать");
  // "Вст&авить" takes "а" because "&Вырезать" holds "В".
  Paste_ArtistMenu = Edit_Menu->addAction(ui::MenuIcon(ui::kIconPaste), "Вст&авить");
  Delete_EditMenu = Edit_Menu->addAction(ui::MenuIcon(ui::kIconDelete), "&Удалить");
  // The four edit actions share one handler, which is told which action fired.
  for (QAction* action : {Cut_EditMenu, Copy_ArtistMenu, Paste_ArtistMenu, Delete_EditMenu}) {
    connect(action, &QAction::triggered, this, [this, action] { RunEditCommand(action); });
  }
  // One Edit_Menu serves three fields. Each callback captures its source, so Edit_MenuPopup knows
  // which field the menu is for.
  for (QWidget* source : {static_cast<QWidget*>(Artist), static_cast<QWidget*>(Album),
                          static_cast<QWidget*>(FindEd)}) {
    // For the two name boxes the menu goes on their edit field, where a right click lands; FindEd
    // is itself the field.
    QWidget* target = source == FindEd ? source : static_cast<QComboBox*>(source)->lineEdit();
    ui::SetContextMenu(target, Edit_Menu, [this, source] { Edit_MenuPopup(source); });
    // The menu key reaches the box, which holds the focus for its field.
    if (target != source) ui::SetContextMenu(source, Edit_Menu, [this, source] { Edit_MenuPopup(source); });
  }
}

// The tray menu gets the same treatment of access keys: "Вы&ход" takes "х" because "&Восстановить"
// holds "В".
void TMainForm::CreateTray() {
  Tray_Menu = new QMenu(this);
  Tray_Menu->setObjectName("Tray_Menu");
  Restore_TrayMenu = Tray_Menu->addAction("&Восстановить");
  Tray_Menu->addSeparator();
  Exit_TrayMenu = Tray_Menu->addAction(ui::MenuIcon(ui::kIconExit), "Вы&ход");
  connect(Restore_TrayMenu, &QAction::triggered, this, [this] { RestoreFromTray(); });
  connect(Exit_TrayMenu, &QAction::triggered, this, [this] { Exit_MenuClick(); });
  // Tray_MenuPopup runs on aboutToShow, each time just before the menu opens.
  connect(Tray_Menu, &QMenu::aboutToShow, this, [this] { Tray_MenuPopup(); });

  TrayIcon = new QSystemTrayIcon(ui::ProgramIcon(), this);
  // The tooltip copies the window title as set in the constructor.
  TrayIcon->setToolTip(windowTitle());
  TrayIcon->setContextMenu(Tray_Menu);
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A single click and a double click both restore the window; other activations, such as the
    // context click, are left to the tray's menu.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) RestoreFromTray();
  });
}

}  // namespace zelvo
