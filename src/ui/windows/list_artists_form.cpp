/*
 * Runs the artist list dialog. A letter label writes its caption into the search edit. Each change
 * of that text refills the table model and the count lines. Selecting a row drives the main window
 * through MainWindowLink. Hiding an artist, or accepting the hidden-artist window, rebuilds
 * state_.ArtistChain and the main window's lists. Library exceptions are caught and shown as
 * messages. The window's placement is restored when it is built and its scroll position when it is
 * first shown; both are stored in done().
 */
#include "ui/windows/list_artists_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "core/app/app_state.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"
#include "ui/access/accessible_names.h"
#include "ui/access/accessible_roles.h"
#include "ui/access/keyboard_click.h"
#include "ui/resources/resources.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"
#include "ui/windows/artist_table_model.h"
#include "ui/windows/hidden_form.h"
#include "ui/windows/link_label.h"
#include "ui/windows/main_window_link.h"

namespace zelvo {

namespace {

// The caption of the last letter label; LabelClick compares captions with it to clear the filter.
const QString kAllLetters = QStringLiteral("Все");
const QColor kPanelColour(235, 235, 235);

// The item of a box that equals `text`: the same spelling first, else without regard to case.
// Nothing changes for an empty text or one that no item has.
void SelectItem(QComboBox& box, const QString& text) {
  // Example: with items "ABBA" and "Abba", the text "abba" misses the exact search and finds index
  // 0 through the case-insensitive MatchFixedString search.
  if (text.isEmpty()) return;
  int found = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found < 0) found = box.findText(text, Qt::MatchFixedString);
  if (found < 0) return;
  box.setCurrentIndex(found);
  if (box.lineEdit() != nullptr) box.lineEdit()->setCursorPosition(0);  // a long name shows its beginning
}

}  // namespace

ArtistListPlacement& RunArtistListPlacement() {
  // Created on first call and kept until the process ends, so every list of the run shares one
  // placement.
  static ArtistListPlacement placement;
  return placement;
}

const std::vector<std::vector<QString>>& ArtistLetterRows() {
  static const std::vector<std::vector<QString>> rows = [] {
    std::vector<std::vector<QString>> letters(3);
    letters[0].push_back(QStringLiteral("0-9"));
    // Each QChar becomes a one-character caption. Row 0 starts with "0-9", and row 2 ends with the
    // "all" caption.
    for (const QChar c : QStringLiteral("ABCDEFGIJKLMNOPQRSTUVWXYZ")) letters[0].push_back(c);
    for (const QChar c : QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШ")) letters[1].push_back(c);
    for (const QChar c : QStringLiteral("ЩЭЮЯ")) letters[2].push_back(c);
    letters[2].push_back(kAllLetters);
    return letters;
  }();
  return rows;
}

TListArtistsForm::TListArtistsForm(const ListArtistsSetup& setup, QWidget* owner)
    : QDialog(owner),
      setup_(setup),
      state_(*setup.State),
      main_(*setup.MainWindow),
      placement_(setup.Placement != nullptr ? *setup.Placement : RunArtistListPlacement()) {
  RunHidden = [](THiddenForm& hidden) { return hidden.exec(); };
  setWindowTitle(QStringLiteral("Список исполнителей"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // CreateMenus uses List and FindEdit, and LayOut uses every widget, so this order must hold.
  // FillArtistTable needs Artists and both count labels.
  CreateLetterPanel();
  CreateTable();
  CreateMenus();
  LayOut();

  RestorePlacement(*this, placement_);
  FillArtistTable(QString());
  HiddenBt->setEnabled(state_.HiddenArtists.Count() > 0);
}

TListArtistsForm::~TListArtistsForm() = default;

void TListArtistsForm::CreateLetterPanel() {
  Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1");
  // Without autofill the frame would not paint the palette's Window colour.
  Shape1->setAutoFillBackground(true);
  QPalette background = Shape1->palette();
  background.setColor(QPalette::Window, kPanelColour);
  Shape1->setPalette(background);
  Shape1->setMinimumSize(345, 70);
  ui::SetAccessibleText(Shape1, QStringLiteral("Первые буквы"), QStringLiteral("Показать исполнителей на выбранную букву"));

  auto* rows = new QVBoxLayout(Shape1);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(2);
  for (const std::vector<QString>& captions : ArtistLetterRows()) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (const QString& caption : captions) {
      auto* label = new LinkLabel(caption, Shape1);
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
      // The lambda captures the label so LabelClick knows which caption was clicked. Shape1 owns
      // each label.
      connect(label, &LinkLabel::clicked, this, [this, label] { LabelClick(label); });
      ui::SetAccessibleText(label, QStringLiteral("Исполнители на ") + caption);
      ui::SetAccessibleRole(label, QAccessible::Button);  // it chooses a letter, it leads nowhere
      LetterLabels.push_back(label);
      row->addWidget(label);
    }
    // The stretch keeps each row's labels packed to the left.
    row->addStretch(1);
    rows->addLayout(row);
  }
  // The labels of all rows are passed as one list, in row order.
  ui::JoinForArrowKeys(QList<QWidget*>(LetterLabels.begin(), LetterLabels.end()));
}

void TListArtistsForm::CreateTable() {
  FindLabel = new QLabel(QStringLiteral("Поиск:"), this);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  FindEdit->setMinimumWidth(305);
  ui::SetBuddy(FindLabel, FindEdit);
  ui::SetAccessibleText(FindEdit, QStringLiteral("Поиск исполнителя"), QStringLiteral("Начало имени исполнителя"));
  // Each keystroke refills the model from the typed beginning.
  connect(FindEdit, &QLineEdit::textChanged, this, [this](const QString& text) { FillArtistTable(text); });

  Artists = new ArtistTableModel(state_.ArtistChain, this);
  List = new QTableView(this);
  List->setObjectName("List");
  List->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move in it
  ui::SetAccessibleText(List, QStringLiteral("Исполнители"),
                        QStringLiteral("Выбранный исполнитель показывается в главном окне; меню по правой кнопке скрывает его"));
  List->setModel(Artists);
  List->setShowGrid(true);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setWordWrap(false);
  List->setMinimumSize(345, 200);
  // Rows of one height, never measured: ten thousand of them are laid out at once.
  List->verticalHeader()->hide();
  List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height is the font height plus 4 pixels.
  List->verticalHeader()->setDefaultSectionSize(List->fontMetrics().height() + 4);
  QHeaderView* columns = List->horizontalHeader();
  columns->setSectionsClickable(false);
  columns->setHighlightSections(false);
  columns->resizeSection(ArtistTableModel::kNumberColumn, 40);
  columns->resizeSection(ArtistTableModel::kNameColumn, 179);
  columns->resizeSection(ArtistTableModel::kCountColumn, 110);
  // The names take whatever width the table has beyond the design's.
  columns->setSectionResizeMode(ArtistTableModel::kNameColumn, QHeaderView::Stretch);
  connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            // A change that only removes the selection, as when the table refills, has an empty
            // `selected` and is skipped. With single row selection, the first index gives the row.
            if (!selected.indexes().isEmpty()) ListSelectItem(selected.indexes().first().row());
          });

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  HiddenBt = new QPushButton(QStringLiteral("Скрытые"), this);
  HiddenBt->setObjectName("HiddenBt");
  ui::SetAccessibleText(HiddenBt, QStringLiteral("Скрытые"), QStringLiteral("Список скрытых исполнителей"));
  HiddenBt->setEnabled(false);
  CloseBt = new QPushButton(QStringLiteral("Закрыть"), this);
  CloseBt->setObjectName("CloseBt");
  connect(HiddenBt, &QPushButton::clicked, this, [this] { HiddenBtClick(); });
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::accept);
}

void TListArtistsForm::CreateMenus() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  N1 = PopupMenu->addAction(ui::MenuIcon(ui::kIconHidden), QStringLiteral("&Скрыть"));
  connect(N1, &QAction::triggered, this, [this] { N1Click(); });
  // PopupMenuPopup runs before each showing so "Скрыть" is enabled only while a row is selected.
  // The point comes in viewport coordinates, so it is mapped from the viewport.
  List->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenuPopup();
    PopupMenu->popup(List->viewport()->mapToGlobal(at));
  });

  FindEd_Menu = new QMenu(this);
  FindEd_Menu->setObjectName("FindEd_Menu");
  Cut_EditMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconCut), QStringLiteral("&Вырезать"));
  Copy_ArtistMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconCopy), QStringLiteral("&Копировать"));
  Paste_ArtistMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconPaste), QStringLiteral("Вст&авить"));
  Delete_EditMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconDelete), QStringLiteral("&Удалить"));
  // The actions act directly on FindEdit. FindEd_MenuPopup enables cut, copy and delete only while
  // FindEdit has selected text; paste is always enabled.
  connect(Cut_EditMenu, &QAction::triggered, FindEdit, &QLineEdit::cut);
  connect(Copy_ArtistMenu, &QAction::triggered, FindEdit, &QLineEdit::copy);
  connect(Paste_ArtistMenu, &QAction::triggered, FindEdit, &QLineEdit::paste);
  connect(Delete_EditMenu, &QAction::triggered, FindEdit, &QLineEdit::del);
  FindEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FindEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    FindEd_MenuPopup();
    FindEd_Menu->popup(FindEdit->mapToGlobal(at));
  });
}

void TListArtistsForm::LayOut() {
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(FindLabel);
  findRow->addWidget(FindEdit, 1);

  auto* counts = new QVBoxLayout;
  counts->setSpacing(2);
  counts->addWidget(Label1);
  counts->addWidget(Label2);
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addLayout(counts);
  bottomRow->addStretch(1);
  bottomRow->addWidget(HiddenBt, 0, Qt::AlignBottom);
  bottomRow->addWidget(CloseBt, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addWidget(Shape1);
  layout->addLayout(findRow);
  layout->addWidget(List, 1);
  layout->addLayout(bottomRow);
  // A fixed dialog border: the window keeps the size its contents need.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TListArtistsForm::FillArtistTable(const QString& filter) {
  Artists->Fill(filter);
  // Each line reads listed / total, for example "Исполнителей: 12 / 3400" after a letter filter.
  Label1->setText(QStringLiteral("Исполнителей: %1 / %2").arg(Artists->rowCount()).arg(state_.ArtistsTotal));
  Label2->setText(QStringLiteral("Текстов: %1 / %2").arg(Artists->ListedTexts()).arg(state_.TextsTotal));
}

void TListArtistsForm::LabelClick(const LinkLabel* label) {
  if (label->Caption() == kAllLetters) {
    // Clearing or setting the text fires textChanged, which refills the table. No separate fill is
    // needed here.
    FindEdit->clear();
  } else {
    FindEdit->setText(label->Caption());
  }
}

template <typename Action>
void TListArtistsForm::ReportingFailures(Action action) {
  try {
    action();
  } catch (const std::exception& error) {
    // Only std::exception is caught. The message names the data file, converted from CP1251.
    const QString text = LibraryReadFailureText(error, FromCp1251(state_.DataFileName));
    setup_.Messages->ShowMessageDialog("Ошибка!", text.toStdString(), MessageKind::Error);
  }
}

void TListArtistsForm::ListSelectItem(int row) {
  // The name is read before anything changes in the main window.
  const QString artist = Artists->ArtistAt(row);
  ReportingFailures([&] {
    // The artist is chosen in the box before the page, the album box and the track list are
    // filled. A name the box lacks leaves the box as it was.
    main_.ClearTextPane();
    SelectItem(main_.ArtistBox(), artist);
    main_.ShowArtistPage();
    main_.FillAlbumBox();
    main_.FillTrackList();
    main_.ClearShownTrack();
  });
}

void TListArtistsForm::PopupMenuPopup() { N1->setEnabled(List->selectionModel()->hasSelection()); }

void TListArtistsForm::N1Click() {
  // Only the first selected row counts, and single selection allows at most one.
  const QModelIndexList rows = List->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  state_.HiddenArtists.Add(Artists->StoredArtistAt(rows.first().row()));
  // The hidden list is saved at once, before the rebuild. It stays saved even if the rebuild
  // fails.
  SaveHiddenList(state_.HiddenArtists, *setup_.Settings, *setup_.Messages);
  // Empty names make the main window fall back to its first artist and album.
  ReportingFailures([&] { RebuildCatalogue(QString(), QString()); });
  HiddenBt->setEnabled(true);
}

void TListArtistsForm::HiddenBtClick() {
  // Both names are taken before the hidden window can change anything, so they can be chosen again
  // after the rebuild.
  const QString artist = main_.ArtistBox().currentText();
  const QString album = main_.AlbumBox().currentText();
  int result = QDialog::Rejected;
  {
    // The inner scope destroys the hidden window before any rebuild starts.
    THiddenForm hidden(state_, *setup_.Settings, *setup_.Messages, this);
    result = RunHidden(hidden);
  }
  if (result == QDialog::Accepted) {
    ReportingFailures([&] {
      RebuildCatalogue(artist, album);
      main_.ShowArtistPage();
    });
  }
  // The hidden window may have emptied the list, so the button state is checked again either way.
  HiddenBt->setEnabled(state_.HiddenArtists.Count() > 0);
}

void TListArtistsForm::RebuildCatalogue(const QString& artist, const QString& album) {
  // The main window's artist box is emptied before ArtistChain is replaced.
  main_.ArtistBox().clear();
  // One pass over the library's names, whatever the number of hidden artists.
  state_.ArtistChain = BuildArtistCatalogue(state_.PakFile, state_.HiddenArtists);
  // The current search text is reused, so the filter survives the rebuild.
  FillArtistTable(FindEdit->text());
  main_.ClearTextPane();
  main_.ShowNoCover();
  main_.FillArtistBox();
  SelectItem(main_.ArtistBox(), artist);
  // The album box is filled only after the artist is chosen again; the album is then chosen within
  // it.
  main_.FillAlbumBox();
  SelectItem(main_.AlbumBox(), album);
  main_.FillTrackList();
}

void TListArtistsForm::FindEd_MenuPopup() {
  const bool hasSelection = FindEdit->hasSelectedText();
  Cut_EditMenu->setEnabled(hasSelection);
  Copy_ArtistMenu->setEnabled(hasSelection);
  Delete_EditMenu->setEnabled(hasSelection);
}

void TListArtistsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows keep whatever scroll the user left.
  if (scrollRestored_) return;
  scrollRestored_ = true;
  // The list scrolls by whole rows, so the position is the number of rows scrolled past.
  List->verticalScrollBar()->setValue(state_.ArtistListScroll);
}

void TListArtistsForm::done(int result) {
  // Stored before QDialog::done hides the window. Close, Escape and the title bar's close all
  // reach this method.
  StorePlacement(*this, placement_);
  state_.ArtistListScroll = List->verticalScrollBar()->value();
  QDialog::done(result);
}

}  // namespace zelvo
