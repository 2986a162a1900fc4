// The update window's controls and the handlers for naming and checking a file.
#include "ui/update/update_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include "core/app/app_state.h"
#include "ui/access/accessible_names.h"
#include "ui/resources/resources.h"
#include "ui/text/qt_cp1251.h"
#include "ui/update/update_messages.h"
#include "ui/windows/read_only_text_menu.h"

namespace zelvo {
namespace {

// Every button on this form is made through here, so none of them becomes the dialog's default.
QPushButton* PlainButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  // Enter in the file name checks the file; it must not press a button as well.
  button->setAutoDefault(false);
  // Without this, QDialog would press a default button on Enter. The line edit's event filter
  // already swallows Enter to start a check.
  button->setDefault(false);
  return button;
}

}  // namespace

// The controls must exist before the menus attach to them. SetStatisticsShown needs the controls
// to size the window. EnterState then sets the enabled states from the empty file name.
TUpdateForm::TUpdateForm(const UpdateFormSetup& setup, QWidget* owner)
    : QDialog(owner), setup_(setup), state_(*setup.State) {
  setWindowTitle("Обновление программы");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  CreateControls();
  CreateMenus();
  SetStatisticsShown(false);
  EnterState(RunState::Idle);
  // Centres the dialog over its owner, using the size that SetStatisticsShown just set.
  if (owner) move(owner->geometry().center() - rect().center());
}

// Raising cancel_ first lets a running application see CancelRequested return true and stop, so
// the join does not wait for the whole run.
TUpdateForm::~TUpdateForm() {
  cancel_ = true;
  JoinWorker();
}

void TUpdateForm::CreateControls() {
  Group1 = new QGroupBox("Открыть файл обновления", this);
  Group1->setGeometry(6, 2, 328, 50);
  UDTEd = new QLineEdit(Group1);
  UDTEd->setGeometry(8, 20, 232, 22);
  // Lets eventFilter catch Return and Enter in the file name.
  UDTEd->installEventFilter(this);
  ui::SetAccessibleText(UDTEd, "Файл обновления", "Путь к UDT-файлу; Enter проверяет файл");
  Browse = PlainButton("Обзор", Group1);
  Browse->setGeometry(246, 18, 74, 26);
  ui::SetAccessibleText(Browse, "Обзор", "Выбрать файл обновления");

  Lbl = new QLabel(this);
  Lbl->setGeometry(6, 56, 328, 18);
  Lbl->setAlignment(Qt::AlignCenter);
  // The bold base font that SetStatusLine shrinks from for each new text.
  statusFont_ = Lbl->font();
  statusFont_.setBold(true);
  SetStatusLine("Откройте UDT-файл для обновления программы");

  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(6, 78, 328, 18);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ui::SetAccessibleText(ProgressBar, "Ход обновления");

  Label1 = new LinkLabel("Показать статистику", this);
  Label1->setGeometry(8, 106, 150, 18);
  // Read as shown: "Показать статистику" or "Убрать статистику".
  ui::SetAccessibleText(Label1, QString(), "Показать или скрыть статистику обновления");

  UpdateBT = PlainButton("Обновить", this);
  UpdateBT->setGeometry(174, 102, 78, 26);
  CancelUpdate = PlainButton("Закрыть", this);
  CancelUpdate->setGeometry(256, 102, 78, 26);

  Group2 = new QGroupBox("Статистика обновления", this);
  Stat = new QPlainTextEdit(Group2);
  Stat->setReadOnly(true);
  // Tab moves focus out of the read-only log instead of being taken by it.
  Stat->setTabChangesFocus(true);
  ui::SetAccessibleText(Stat, "Статистика обновления");
  Stat->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Keeping both scroll bars always on keeps the log's text width fixed. LeastLogWidth subtracts
  // the vertical bar's width from that width.
  Stat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Stat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Group2->hide();

  connect(Label1, &LinkLabel::clicked, this, [this] { Label1Click(); });
  // Each edit of the name re-enables Update as needed and marks the summary as stale.
  connect(UDTEd, &QLineEdit::textChanged, this, [this] { UDTEdChange(); });
  connect(Browse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(UpdateBT, &QPushButton::clicked, this, [this] { UpdateBTClick(); });
  connect(CancelUpdate, &QPushButton::clicked, this, [this] { CancelUpdateClick(); });
}

void TUpdateForm::CreateMenus() {
  UDTEd_Menu = new QMenu(this);
  Cut_EditMenu = UDTEd_Menu->addAction(ui::MenuIcon(ui::kIconCut), "&Вырезать");
  Copy_ArtistMenu = UDTEd_Menu->addAction(ui::MenuIcon(ui::kIconCopy), "&Копировать");
  Paste_ArtistMenu = UDTEd_Menu->addAction(ui::MenuIcon(ui::kIconPaste), "Вст&авить");
  Delete_EditMenu = UDTEd_Menu->addAction(ui::MenuIcon(ui::kIconDelete), "&Удалить");
  connect(UDTEd_Menu, &QMenu::aboutToShow, this, [this] { UDTEd_MenuPopup(); });
  connect(Cut_EditMenu, &QAction::triggered, UDTEd, &QLineEdit::cut);
  connect(Copy_ArtistMenu, &QAction::triggered, UDTEd, &QLineEdit::copy);
  connect(Paste_ArtistMenu, &QAction::triggered, UDTEd, &QLineEdit::paste);
  connect(Delete_EditMenu, &QAction::triggered, UDTEd, &QLineEdit::del);
  // The menu is shown by this form's own popup, and aboutToShow refreshes which items are enabled.
  UDTEd->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(UDTEd, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { UDTEd_Menu->popup(UDTEd->mapToGlobal(at)); });

  Stat_Menu = new ReadOnlyTextMenu(Stat, this);
  connect(Stat_Menu, &QMenu::aboutToShow, this, [this] { Stat_MenuPopup(); });
}

void TUpdateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The deferred call runs after the show has been processed. The activated_ flag limits
  // FormActivate to the first show.
  if (!activated_) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TUpdateForm::FormActivate() {
  if (activated_) return;
  activated_ = true;
  // With -updatefile, the named file is put in the edit box and checked straight away, as if the
  // user had pressed Enter.
  if (!setup_.CommandLineFile) return;
  UDTEd->setText(*setup_.CommandLineFile);
  CheckUpdateFile();
}

bool TUpdateForm::eventFilter(QObject* watched, QEvent* event) {
  // Return and Enter are consumed here, so they only check the file and never reach the dialog.
  if (watched == UDTEd && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      UDTEdKeyPress();
      return true;  // swallowed
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TUpdateForm::UDTEdChange() {
  // Update needs both an idle window and a non-empty name.
  UpdateBT->setEnabled(runState_ == RunState::Idle && !UDTEd->text().isEmpty());
  // A changed name no longer matches the last summary, so the next Update checks the file first.
  summaryDone_ = false;
}

void TUpdateForm::UDTEdKeyPress() { CheckUpdateFile(); }

void TUpdateForm::BrowseClick() {
  // A ChooseFile set in the setup replaces the system dialog.
  const QString chosen = setup_.ChooseFile ? setup_.ChooseFile()
                                           : QFileDialog::getOpenFileName(this, "Открыть файл обновления...", QString(),
                                                                          "Файлы обновления (*.UDT *.udt)");
  if (chosen.isEmpty()) return;
  UDTEd->setText(chosen);
  CheckUpdateFile();
}

void TUpdateForm::UDTEd_MenuPopup() {
  const bool selected = UDTEd->hasSelectedText();
  Cut_EditMenu->setEnabled(selected);
  Copy_ArtistMenu->setEnabled(selected);
  Delete_EditMenu->setEnabled(selected);
  Paste_ArtistMenu->setEnabled(true);
}

void TUpdateForm::Stat_MenuPopup() { Stat_Menu->SelectAll->setEnabled(!Stat->document()->isEmpty()); }

// QString::toStdString gives UTF-8, which the path is built from.
std::filesystem::path TUpdateForm::FilePath() const { return std::filesystem::path(UDTEd->text().toStdString()); }

void TUpdateForm::CheckUpdateFile() {
  // Ignored while a check or an application is running, so only one worker exists at a time.
  if (runState_ != RunState::Idle) return;
  ProgressBar->setValue(0);
  EnterState(RunState::Checking);
  const std::filesystem::path file = FilePath();
  // The path is captured by value, so the worker does not read the edit box.
  StartWorker([this, file] {
    const update::CheckResult check = update::CheckUpdateFile(updateArchive_, state_.PakFile, file, setup_.Options);
    // The result comes back as a queued call. The worker has already posted it, so the join here
    // ends quickly and clears UpdateRunning before the window returns to Idle.
    Later([this, check] {
      JoinWorker();
      EnterState(RunState::Idle);
      ShowCheck(check);
      emit CheckEnded();
    });
  });
}

void TUpdateForm::ShowCheck(const update::CheckResult& check) {
  if (check.Passed()) {
    WriteSummary(check);
    return;
  }
  const UpdateMessage message = CheckMessage(check);
  LogUpdateMessage(message.Text, message.Kind);
}

void TUpdateForm::WriteSummary(const update::CheckResult& check) {
  AddLogLine(TimePrefix() + "Файл открыт...");
  SetStatusLine("Нажмите \"Обновить\", для обновления программы");
  AddLogLine(TimePrefix() + "Информация о файле (" + FromCp1251(check.Date) + "):");
  // Indents the three count lines under the "Информация о файле" line.
  const QString indent(30, ' ');
  AddLogLine(indent + "Исполнителей: " + FromCp1251(check.Summary.Counts.Artists));
  AddLogLine(indent + "Альбомов: " + FromCp1251(check.Summary.Counts.Albums));
  AddLogLine(indent + "Текстов: " + FromCp1251(check.Summary.Counts.Texts));
  if (check.Unverified)
    AddLogLine(TimePrefix() + "В файле обновления нет контрольной суммы: его целостность не может быть проверена");
  // The progress range is the summary's ProgressMax, so the engine's positions map onto the bar.
  // OnProgress also clamps them to this maximum.
  ProgressBar->setRange(0, check.Summary.ProgressMax);
  ProgressBar->setValue(0);
  updateDate_ = check.Date;
  // Tells UpdateBTClick that this file needs no second check.
  summaryDone_ = true;
}

void TUpdateForm::SetStatusLine(const QString& text) {
  constexpr qreal kSmallestPointSize = 6;
  QFont font = statusFont_;
  // Shrinks by half a point until the text fits the label's width. For example, a 9-point text
  // that is too wide tries 8.5, then 8, and so on. It stops at 6 points even if the text still
  // does not fit.
  while (QFontMetrics(font).horizontalAdvance(text) > Lbl->width() && font.pointSizeF() > kSmallestPointSize) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  Lbl->setFont(font);
  Lbl->setText(text);
}

void TUpdateForm::AddLogLine(const QString& line) {
  Stat->appendPlainText(line);
  // Keeps the newest line in view.
  Stat->verticalScrollBar()->setValue(Stat->verticalScrollBar()->maximum());
}

// Broken at spaces, and inside a word (a long path) only where it must be.
void TUpdateForm::AddWrappedLogLine(const QString& line) {
  QTextLayout layout(line, Stat->font());
  QTextOption wrap;
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrap);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
    // Each line is laid out at the narrowest width the log can have, so it shows whole at any
    // window size.
    piece.setLineWidth(LeastLogWidth());
    lines << line.mid(piece.textStart(), piece.textLength());  // a space it ends with is not seen
  }
  layout.endLayout();
  // The pieces go in as one appended entry, so the timestamp appears once, on the first line.
  AddLogLine(lines.join('\n'));
}

void TUpdateForm::LogUpdateMessage(const QString& text, MessageKind kind) {
  AddLogLine(TimePrefix() + text);
  // The UTF-8 bytes live in utf8 until the call returns, which is all the string_view needs.
  const QByteArray utf8 = text.toUtf8();
  setup_.Messages->ShowMessageDialog(kind == MessageKind::Error ? "Ошибка!" : "Информация",
                                     std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), kind);
}

// Toggles the log and resizes the window to match.
void TUpdateForm::Label1Click() { SetStatisticsShown(!Group2->isVisible()); }

void TUpdateForm::closeEvent(QCloseEvent* event) {
  // Closing is refused while checking, because the worker is still using updateArchive_.
  if (runState_ == RunState::Checking) {
    event->ignore();  // the worker reads the update file; the check ends in a moment
    return;
  }
  if (runState_ == RunState::Running || runState_ == RunState::CancelRequested) {
    // The close box only asks the running application to stop.
    CancelUpdateClick();
    event->ignore();
    return;
  }
  // The update archive is closed only once no worker can be using it.
  updateArchive_.CloseAll();
  QDialog::closeEvent(event);
}

// Escape follows the same rules as the close box: ignored while checking, a cancel request while
// running, and a close otherwise.
void TUpdateForm::reject() {
  if (runState_ == RunState::Checking) return;
  if (runState_ == RunState::Running || runState_ == RunState::CancelRequested) {
    CancelUpdateClick();
    return;
  }
  updateArchive_.CloseAll();
  QDialog::reject();
}

}  // namespace zelvo
