/*
 * Shows the store's lists on the left and the chosen list's texts on the right. Each change copies
 * the chosen SetList, edits the copy and gives it to the store through Replace or Add. FillLists
 * then rebuilds the left side from the store and selects a list by name, and ShowChosenList
 * reloads the texts and the button states. Dialogs, error display, the library and printing come
 * from host_ callbacks; an action whose callback is empty does nothing. OpenText records opened_
 * and accepts the dialog.
 */
#include "ui/setlist/set_lists_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/io/atomic_file.h"
#include "core/io/regular_file.h"
#include "core/setlist/set_list_walk.h"
#include "ui/access/accessible_names.h"
#include "ui/setlist/set_list_messages.h"
#include "ui/setlist/set_list_texts_model.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  // No button takes over Enter as the dialog default, so Enter in the list and the table reaches
  // the event filter.
  button->setAutoDefault(false);
  return button;
}

// A name that is not yet a list's: "Вечер", else "Вечер (2)", "Вечер (3)"...
std::string FreeName(const setlist::SetListStore& store, const std::string& name) {
  std::string free = name;
  // Numbers are always added to the original name: if "Вечер" and "Вечер (2)" exist, the result is
  // "Вечер (3)". The loop has no upper limit.
  for (int number = 2; store.Find(free); ++number) free = name + " (" + std::to_string(number) + ")";
  return free;
}

}  // namespace

TSetListsForm::TSetListsForm(setlist::SetListStore& store, SetListsHost host, const std::string& chosen,
                             QWidget* parent)
    : QDialog(parent), store_(store), host_(std::move(host)) {
  setObjectName("SetListsForm");
  setWindowTitle("Подборки");
  CreateControls();
  // Must follow CreateControls, because it uses Lists and model_.
  FillLists(chosen);
  resize(760, 460);
}

void TSetListsForm::CreateControls() {
  auto* listsCaption = new QLabel("&Подборки:", this);
  Lists = new QListWidget(this);
  Lists->setObjectName("Lists");
  SetBuddy(listsCaption, Lists);
  SetAccessibleText(Lists, "Подборки", "Del удаляет подборку, F2 переименовывает; Enter переходит к ее текстам");
  NewBt = MakeButton(this, "NewBt", "&Новая...", "Новая подборка");
  RenameBt = MakeButton(this, "RenameBt", "Переи&меновать...", "Переименовать подборку (F2)");
  DeleteBt = MakeButton(this, "DeleteBt", "&Удалить", "Удалить подборку");
  ExportBt = MakeButton(this, "ExportBt", "&Экспорт...", "Сохранить подборку в файл, чтобы поделиться ею");
  ImportBt = MakeButton(this, "ImportBt", "&Импорт...", "Добавить подборку из файла");
  SongbookBt = MakeButton(this, "SongbookBt", "Пе&сенник (PDF)...", "Песенник из текстов подборки в ее порядке");

  auto* textsCaption = new QLabel("&Тексты подборки:", this);
  model_ = new SetListTextsModel(this);
  Texts = new QTableView(this);
  Texts->setObjectName("Texts");
  Texts->setModel(model_);
  Texts->setSelectionBehavior(QAbstractItemView::SelectRows);
  Texts->setSelectionMode(QAbstractItemView::SingleSelection);
  Texts->setDragDropMode(QAbstractItemView::DragDrop);
  Texts->setDefaultDropAction(Qt::MoveAction);
  // Drops go between rows, not onto them. Because the model rejects every drop, the view never
  // moves rows by itself.
  Texts->setDragDropOverwriteMode(false);
  Texts->setDropIndicatorShown(true);
  Texts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Texts->setTabKeyNavigation(false);
  Texts->setWordWrap(false);
  Texts->verticalHeader()->setDefaultSectionSize(Texts->fontMetrics().height() + 6);
  Texts->horizontalHeader()->setStretchLastSection(true);
  Texts->horizontalHeader()->setDefaultSectionSize(170);
  Texts->horizontalHeader()->resizeSection(0, 260);  // the title, with "нет в библиотеке"
  SetBuddy(textsCaption, Texts);
  SetAccessibleText(Texts, "Тексты подборки",
                    "Enter открывает текст; Alt+Вверх и Alt+Вниз передвигают его; Del убирает из подборки");
  Problems = new QLabel(this);
  Problems->setObjectName("Problems");
  Problems->setWordWrap(true);
  Problems->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Problems->hide();
  OpenBt = MakeButton(this, "OpenBt", "&Открыть", "Показать текст в главном окне (Enter)");
  UpBt = MakeButton(this, "UpBt", "В&ыше", "Передвинуть текст выше (Alt+Вверх)");
  DownBt = MakeButton(this, "DownBt", "Ни&же", "Передвинуть текст ниже (Alt+Вниз)");
  RemoveBt = MakeButton(this, "RemoveBt", "Уб&рать", "Убрать текст из подборки (Del)");
  CloseBt = MakeButton(this, "CloseBt", "&Закрыть", "Закрыть окно");

  auto* left = new QVBoxLayout;
  left->addWidget(listsCaption);
  left->addWidget(Lists, 1);
  auto* listButtons = new QGridLayout;
  const QList<QPushButton*> leftButtons{NewBt, RenameBt, DeleteBt, ExportBt, ImportBt, SongbookBt};
  // Two buttons per grid row: index 3 goes to row 1, column 1, and the six buttons fill three
  // rows.
  for (int at = 0; at < leftButtons.size(); ++at) listButtons->addWidget(leftButtons[at], at / 2, at % 2);
  left->addLayout(listButtons);
  auto* right = new QVBoxLayout;
  right->addWidget(textsCaption);
  right->addWidget(Texts, 1);
  right->addWidget(Problems);
  auto* textButtons = new QHBoxLayout;
  for (QPushButton* button : {OpenBt, UpBt, DownBt, RemoveBt}) textButtons->addWidget(button);
  textButtons->addStretch(1);
  textButtons->addWidget(CloseBt);
  right->addLayout(textButtons);
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left, 1);
  columns->addLayout(right, 3);

  connect(Lists, &QListWidget::currentRowChanged, this, [this] { ShowChosenList(); });
  connect(Texts, &QTableView::doubleClicked, this, [this] { OpenText(); });
  // Dropping row 1 before row 4 gives MoveText(1, 3), because taking the row out shifts the later
  // rows up by one.
  connect(model_, &SetListTextsModel::MoveRequested, this, [this](int from, int to) {
    // Dropped before row `to`: the row lands there once taken out from above it.
    MoveText(from, to > from ? to - 1 : to);
  });
  connect(NewBt, &QPushButton::clicked, this, [this] { NewList(); });
  connect(RenameBt, &QPushButton::clicked, this, [this] { RenameList(); });
  connect(DeleteBt, &QPushButton::clicked, this, [this] { DeleteList(); });
  connect(ExportBt, &QPushButton::clicked, this, [this] { ExportList(); });
  connect(ImportBt, &QPushButton::clicked, this, [this] { ImportList(); });
  connect(SongbookBt, &QPushButton::clicked, this, [this] { PrintList(); });
  connect(OpenBt, &QPushButton::clicked, this, [this] { OpenText(); });
  // On row 0, Up asks for row -1, which MoveText ignores.
  connect(UpBt, &QPushButton::clicked, this, [this] { MoveText(ChosenText(), ChosenText() - 1); });
  connect(DownBt, &QPushButton::clicked, this, [this] { MoveText(ChosenText(), ChosenText() + 1); });
  connect(RemoveBt, &QPushButton::clicked, this, [this] { RemoveText(); });
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::reject);
  Texts->installEventFilter(this);
  Lists->installEventFilter(this);
}

bool TSetListsForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool alt = key->modifiers() == Qt::AltModifier;
  // The keypad modifier counts as plain, so the keypad's Enter and Delete work too.
  const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
  if (watched == Texts) {
    // The comma operator runs the action and then consumes the key.
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) return OpenText(), true;
    if (plain && key->key() == Qt::Key_Delete) return RemoveText(), true;
    if (alt && key->key() == Qt::Key_Up) return MoveText(ChosenText(), ChosenText() - 1), true;
    if (alt && key->key() == Qt::Key_Down) return MoveText(ChosenText(), ChosenText() + 1), true;
  }
  if (watched == Lists) {
    if (plain && key->key() == Qt::Key_Delete) return DeleteList(), true;
    if (plain && key->key() == Qt::Key_F2) return RenameList(), true;
    // Enter goes on to the texts of the list, where the next Enter opens one.
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      Texts->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSetListsForm::FillLists(const std::string& chosen) {
  // The blocker keeps clear() and setCurrentRow from firing ShowChosenList; it is called once,
  // explicitly, below.
  const QSignalBlocker quiet(Lists);
  Lists->clear();
  int row = 0;
  for (std::size_t index = 0; index < store_.Lists().size(); ++index) {
    const setlist::StoredList& stored = store_.Lists()[index];
    auto* item = new QListWidgetItem(QString("%1 (%2)").arg(FromCp1251(stored.List.Name)).arg(stored.List.Texts.size()), Lists);
    if (stored.ReadOnly()) item->setToolTip("Только для чтения: в файле есть непонятные строки");
    // If several lists match, the last match wins; with no match, row 0 is chosen.
    if (!chosen.empty() && setlist::SameName(stored.List.Name, chosen)) row = static_cast<int>(index);
  }
  Lists->setCurrentRow(row);
  ShowChosenList();
}

std::optional<std::size_t> TSetListsForm::ChosenList() const {
  const int row = Lists->currentRow();
  // Rejects row -1 and any row that the store no longer has.
  if (row < 0 || row >= static_cast<int>(store_.Lists().size())) return std::nullopt;
  return static_cast<std::size_t>(row);
}

int TSetListsForm::ChosenText() const { return Texts->currentIndex().isValid() ? Texts->currentIndex().row() : -1; }

void TSetListsForm::SelectText(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  Texts->setCurrentIndex(model_->index(row, 0));
  Texts->selectRow(row);
}

void TSetListsForm::ShowChosenList() {
  const std::optional<std::size_t> chosen = ChosenList();
  Problems->hide();
  if (!chosen) {
    model_->SetList({}, {});
  } else {
    const setlist::StoredList& stored = store_.Lists()[*chosen];
    // Without a library, the empty flags show every text as missing.
    model_->SetList(stored.List, host_.Library != nullptr ? setlist::TextsInLibrary(*host_.Library, stored.List)
                                                          : std::vector<bool>());
    Problems->setVisible(stored.ReadOnly());
    if (stored.ReadOnly()) {
      Problems->setText("Подборка только для чтения: в ее файле есть строки, которые программа не понимает.\n" +
                        LineProblemsText(stored.Problems, stored.ProblemCount));
    }
    // The first text is made current so that Enter and the text buttons act on it.
    SelectText(0);
  }
  UpdateButtons();
}

void TSetListsForm::UpdateButtons() {
  const std::optional<std::size_t> chosen = ChosenList();
  // Read-only lists can still be exported and printed. The favourites list can never be renamed or
  // deleted.
  const bool changeable = chosen && !store_.Lists()[*chosen].ReadOnly();
  const bool favourites = chosen && store_.IsFavourites(*chosen);
  RenameBt->setEnabled(changeable && !favourites);
  DeleteBt->setEnabled(chosen && !favourites);
  ExportBt->setEnabled(chosen.has_value());
  SongbookBt->setEnabled(chosen && model_->rowCount() > 0);
  OpenBt->setEnabled(model_->rowCount() > 0);
  // MoveText checks UpBt's state, so keyboard moves follow the same rule as these buttons.
  for (QPushButton* button : {UpBt, DownBt, RemoveBt}) button->setEnabled(changeable && model_->rowCount() > 0);
}

void TSetListsForm::Tell(const std::optional<setlist::StoreFailure>& failure) {
  // Does nothing without a failure or without a ShowError callback.
  if (failure && host_.ShowError) host_.ShowError(StoreFailureText(*failure, host_.ReasonText));
}

bool TSetListsForm::Replace(setlist::SetList list) {
  const std::optional<std::size_t> chosen = ChosenList();
  if (!chosen) return false;
  const std::string name = list.Name;
  // Taken before the store changes. After a failure the old name is selected again, since the
  // store may have reread the list.
  const std::string shownName = store_.Lists()[*chosen].List.Name;
  const std::optional<setlist::StoreFailure> failure = store_.Replace(*chosen, std::move(list));
  Tell(failure);
  // On success the list is found again under its new name, which keeps a renamed list selected.
  FillLists(failure ? shownName : name);
  return !failure;
}

std::optional<std::string> TSetListsForm::AskNewName(const QString& title, const QString& proposed) {
  if (!host_.AskName) return std::nullopt;
  // An empty optional means the user cancelled.
  const std::optional<QString> typed = host_.AskName(title, "&Название подборки:", proposed);
  if (!typed) return std::nullopt;
  const QString name = typed->trimmed();
  // The name is checked as UTF-8, before it is converted to windows-1251.
  if (const auto problem = setlist::NameProblem(name.toStdString())) {
    host_.ShowError("Это название не подходит: " + NameProblemText(*problem) + ".");
    return std::nullopt;
  }
  return ToCp1251(name);
}

void TSetListsForm::NewList() {
  const std::optional<std::string> name = AskNewName("Новая подборка", QString());
  if (!name) return;
  // A name that is taken is refused before the store is asked.
  if (store_.Find(*name)) return host_.ShowError("Подборка «" + FromCp1251(*name) + "» уже есть.");
  Tell(store_.Add({*name, {}}));
  FillLists(*name);
}

void TSetListsForm::RenameList() {
  const std::optional<std::size_t> chosen = ChosenList();
  // RenameBt's state also gates F2, so read-only and favourites lists cannot be renamed from the
  // keyboard.
  if (!chosen || !RenameBt->isEnabled()) return;
  setlist::SetList list = store_.Lists()[*chosen].List;
  const std::optional<std::string> name = AskNewName("Переименовать подборку", FromCp1251(list.Name));
  if (!name) return;
  const std::optional<std::size_t> other = store_.Find(*name);
  // A match with the chosen list itself is allowed.
  if (other && *other != *chosen) return host_.ShowError("Подборка «" + FromCp1251(*name) + "» уже есть.");
  list.Name = *name;
  Replace(std::move(list));
}

void TSetListsForm::DeleteList() {
  const std::optional<std::size_t> chosen = ChosenList();
  if (!chosen || !DeleteBt->isEnabled()) return;
  const setlist::SetList& list = store_.Lists()[*chosen].List;
  const QString question = QString("Удалить подборку «%1» (текстов: %2)?").arg(FromCp1251(list.Name)).arg(list.Texts.size());
  if (!host_.Ask || !host_.Ask("Удалить подборку", question)) return;
  // Selection stays at the same position, or moves to the last list: deleting row 4 of 5 leaves
  // row 3 selected. With no lists left, the row becomes -1.
  const int row = Lists->currentRow();
  Tell(store_.Remove(*chosen));
  FillLists({});
  Lists->setCurrentRow(std::min(row, Lists->count() - 1));
}

void TSetListsForm::ExportList() {
  const std::optional<std::size_t> chosen = ChosenList();
  if (!chosen || !host_.ChooseExportFile) return;
  const setlist::SetList& list = store_.Lists()[*chosen].List;
  const QString file = host_.ChooseExportFile(FromCp1251(list.Name) + ".txt");
  if (file.isEmpty()) return;
  try {
    // Only FileWriteError is caught here.
    WriteFileAtomically(file.toStdString(), FormatSetListFile(list));
  } catch (const FileWriteError& error) {
    host_.ShowError(QString("Не удалось сохранить подборку в файл %1: %2")
                        .arg(file, QString::fromStdString(host_.ReasonText(error.SystemError()))));
  }
}

void TSetListsForm::ImportList() {
  if (!host_.ChooseImportFile) return;
  const QString file = host_.ChooseImportFile();
  if (file.isEmpty()) return;
  // Reading is limited to kMaxFileBytes.
  const RegularFileRead read = ReadRegularFile(file.toStdString(), setlist::kMaxFileBytes);
  if (read.Problem != FileReadProblem::None) {
    // A read problem is reported with the store's message for an unreadable list file.
    setlist::StoreFailure failure{setlist::StoreFailureKind::FileUnreadable, file.toStdString(), read.SystemError,
                                  read.Problem, {}};
    return Tell(failure);
  }
  setlist::ParsedSetList parsed = setlist::ParseSetListFile(read.Bytes);
  // An empty name becomes a default, and FreeName then numbers it if that name is taken.
  if (parsed.List.Name.empty()) parsed.List.Name = ToCp1251("Импорт");
  parsed.List.Name = FreeName(store_, parsed.List.Name);
  // The name is copied before parsed.List is moved away. parsed.Problems is not moved and is still
  // used below.
  const std::string name = parsed.List.Name;
  const std::optional<setlist::StoreFailure> failure = store_.Add(std::move(parsed.List));
  Tell(failure);
  FillLists(name);
  // The file itself stays as it is: the lines left out are still there to be mended.
  if (!failure && parsed.ProblemCount > 0) {
    host_.ShowError(QString("Подборка «%1» добавлена без строк, которые не удалось прочитать в файле %2:\n")
                        .arg(FromCp1251(name), file) +
                    LineProblemsText(parsed.Problems, parsed.ProblemCount));
  }
}

void TSetListsForm::PrintList() {
  const std::optional<std::size_t> chosen = ChosenList();
  if (chosen && host_.PrintSongbook) host_.PrintSongbook(store_.Lists()[*chosen].List);
}

void TSetListsForm::OpenText() {
  const std::optional<std::size_t> chosen = ChosenList();
  const int row = ChosenText();
  if (!chosen || row < 0) return;
  // A missing text is not opened, but it stays in the list.
  if (!model_->InLibrary(row)) {
    return host_.ShowError("Этого текста нет в библиотеке. Строка остается в подборке и откроется, когда "
                           "обновление библиотеки вернет текст.");
  }
  // The caller finds the list by name and the text by row.
  opened_ = SetListPlace{store_.Lists()[*chosen].List.Name, static_cast<std::size_t>(row)};
  accept();
}

void TSetListsForm::MoveText(int from, int to) {
  const std::optional<std::size_t> chosen = ChosenList();
  if (!chosen || !UpBt->isEnabled()) return;
  setlist::SetList list = store_.Lists()[*chosen].List;
  const int count = static_cast<int>(list.Texts.size());
  // Rejects out-of-range and no-op moves, such as Up on row 0, which asks for -1.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  const auto begin = list.Texts.begin();
  if (from < to) {
    // Moving from 1 to 3 in [a,b,c,d,e] gives [a,c,d,b,e], with b at index 3.
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  } else {
    // Moving from 3 to 1 in [a,b,c,d,e] gives [a,d,b,c,e].
    std::rotate(begin + to, begin + from, begin + from + 1);
  }
  // Replace refills the model, so the moved text is selected again, but only if the store took the
  // change.
  if (Replace(std::move(list))) SelectText(to);
}

void TSetListsForm::RemoveText() {
  const std::optional<std::size_t> chosen = ChosenList();
  const int row = ChosenText();
  if (!chosen || row < 0 || !RemoveBt->isEnabled()) return;
  setlist::SetList list = store_.Lists()[*chosen].List;
  list.Texts.erase(list.Texts.begin() + row);
  // Keeps the same row, or the new last row: removing the last of 4 texts selects row 2.
  if (Replace(std::move(list))) SelectText(std::min(row, model_->rowCount() - 1));
}

}  // namespace zelvo::ui
