/*
 * Runs the songbook window. The constructor builds the controls and a timer that is not yet
 * started. SaveBtClick asks for a path, checks it, then starts a SongbookJob with the chosen
 * options and starts the timer. Poll copies the job's progress into the bar; once the job leaves
 * Running, it stops the timer, drops the job, re-enables the options, emits JobEnded and shows the
 * result. reject only asks a running job to stop, so the window can close only after Poll has
 * cleared job_. target_ and written_ carry the last file from Save through Poll to the Open
 * buttons.
 */
#include "ui/print/songbook_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/io/output_target.h"
#include "core/pages/file_names.h"
#include "platform/system/shell_open.h"
#include "ui/look/caption_room.h"
#include "ui/pages/save/file_dialog.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/print/book_style.h"
#include "ui/print/songbook_job.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

// The job's progress is read ten times a second.
constexpr int kPollMilliseconds = 100;

// A single text shows only its heading; a songbook also shows how many texts it holds.
QString BookCaption(const songbook::BookPlan& plan) {
  const QString heading = FromCp1251(plan.Heading);
  if (plan.Kind == songbook::BookKind::Text) return QStringLiteral("Текст: %1").arg(heading);
  return QStringLiteral("Песенник: %1 (текстов: %2)").arg(heading).arg(plan.TextCount());
}

// The names are the combo box's items. A name PaperFromName does not know falls back to A4.
print::Paper PaperOf(const QString& name) {
  return print::PaperFromName(name.toStdString()).value_or(print::Paper::A4);
}

}  // namespace

TSongbookForm::TSongbookForm(const AppState& state, songbook::BookPlan plan, SaveDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), plan_(std::move(plan)), dialogs_(dialogs) {
  // The default opener; it may be replaced at any time before an Open button is clicked.
  OpenPath = OpenLocalPath;
  CreateControls();
  poll_.setInterval(kPollMilliseconds);
  // The timer is only connected here; SaveBtClick starts it.
  connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

TSongbookForm::~TSongbookForm() = default;

void TSongbookForm::CreateControls() {
  setWindowTitle(plan_.Kind == songbook::BookKind::Text ? QStringLiteral("Сохранить как PDF")
                                                          : QStringLiteral("Песенник"));
  BookLabel = new QLabel(BookCaption(plan_), this);
  BookLabel->setWordWrap(true);
  PaperBox = new QComboBox(this);
  PaperBox->addItems({QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("A5")});
  PaperBox->setAccessibleName(QStringLiteral("Формат бумаги"));
  FontSizeBox = new QSpinBox(this);
  FontSizeBox->setRange(static_cast<int>(print::kSmallestFontSize), static_cast<int>(print::kLargestFontSize));
  FontSizeBox->setSuffix(QStringLiteral(" пт"));
  FontSizeBox->setAccessibleName(QStringLiteral("Размер шрифта"));
  // Set by hand because the paper combo box's change signal is connected only at the end of this
  // method. Adding the items therefore proposed no size.
  FontSizeBox->setValue(static_cast<int>(print::DefaultFontSize(print::Paper::A4)));
  NewPageCheck = new QCheckBox(QStringLiteral("Каждый текст с &новой страницы"), this);
  NewPageCheck->setChecked(true);
  // A single text has nothing to separate, so this option stays off for it.
  NewPageCheck->setEnabled(plan_.Kind != songbook::BookKind::Text);
  BlackCheck = new QCheckBox(QStringLiteral("&Черным по белому"), this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setAccessibleName(QStringLiteral("Ход создания файла"));
  ProgressBar->setValue(0);
  StatusLabel = new QLabel(this);
  SaveBt = new QPushButton(QStringLiteral("&Сохранить..."), this);
  SaveBt->setAccessibleName(QStringLiteral("Сохранить PDF-файл"));
  SaveBt->setDefault(true);
  // Read as shown: "Отмена" while the file is made, "Закрыть" once it is.
  CancelBt = new QPushButton(QStringLiteral("От&мена"), this);
  OpenBt = new QPushButton(QStringLiteral("&Открыть"), this);
  OpenBt->setAccessibleName(QStringLiteral("Открыть PDF-файл"));
  // Hidden until ShowWritten has a file to show.
  OpenBt->hide();
  OpenFolderBt = new QPushButton(QStringLiteral("Открыть &папку"), this);
  OpenFolderBt->setAccessibleName(QStringLiteral("Открыть папку с PDF-файлом"));
  OpenFolderBt->hide();
  StatusLabel->setWordWrap(true);
  StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Формат бумаги:"), PaperBox);
  form->addRow(QStringLiteral("&Размер шрифта:"), FontSizeBox);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OpenBt);
  buttons->addWidget(OpenFolderBt);
  buttons->addStretch();
  buttons->addWidget(SaveBt);
  buttons->addWidget(CancelBt);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BookLabel);
  layout->addLayout(form);
  layout->addWidget(NewPageCheck);
  layout->addWidget(BlackCheck);
  layout->addWidget(ProgressBar);
  layout->addWidget(StatusLabel);
  layout->addLayout(buttons);
  setTabOrder(PaperBox, FontSizeBox);
  setTabOrder(FontSizeBox, NewPageCheck);
  setTabOrder(NewPageCheck, BlackCheck);
  setTabOrder(BlackCheck, SaveBt);
  setTabOrder(SaveBt, CancelBt);
  setTabOrder(CancelBt, OpenBt);
  setTabOrder(OpenBt, OpenFolderBt);
  MakeRoomForCaption(*this);

  // Each paper proposes the size it reads well in; the user may change it after.
  connect(PaperBox, &QComboBox::currentTextChanged, this, [this](const QString& paper) {
    FontSizeBox->setValue(static_cast<int>(print::DefaultFontSize(PaperOf(paper))));
  });
  connect(SaveBt, &QPushButton::clicked, this, [this] { SaveBtClick(); });
  connect(CancelBt, &QPushButton::clicked, this, [this] { CancelBtClick(); });
  connect(OpenBt, &QPushButton::clicked, this, [this] { OpenBtClick(); });
  connect(OpenFolderBt, &QPushButton::clicked, this, [this] { OpenFolderBtClick(); });
}

void TSongbookForm::SaveBtClick() {
  // SaveBtClick is public and may be called while a job runs, even though SaveBt is then disabled;
  // a second job must not start.
  if (job_) return;
  const bool oneText = plan_.Kind == songbook::BookKind::Text;
  QString fileName =
      FromCp1251(oneText ? ProposedFileName(plan_.Subheading, plan_.Heading) : SafeFileName(plan_.Heading)) + ".pdf";
  const FileDialogRequest request{QStringLiteral("pdf"), QStringLiteral("Файл PDF (*.pdf)|*.pdf"),
                                  windowTitle(), DefaultSaveFolder()};
  // fileName goes in as the proposal and is read afterwards as the chosen path.
  if (!dialogs_.ChooseSavePath(request, fileName)) return;
  const std::filesystem::path target(QFile::encodeName(fileName).toStdString());
  // Refused before the question to replace: the library, a device or a folder is never
  // replaced, whatever the answer.
  const OutputCheck check = CheckOutputTarget(target, print::LibraryFileId(state_.PakFile));
  if (check.Problem != OutputProblem::None) return dialogs_.ShowError(print::OutputRefusalText(target, check));
  if (!dialogs_.ConfirmReplace(fileName)) return;

  print::SongbookRequest book;
  book.Archive = &state_.PakFile;
  book.TextKey = state_.TextKey;
  book.Plan = plan_;
  // The style starts from the app's font. The size and page-per-text choices from the form then
  // override its fields.
  book.Style = print::StyleFromFont(state_.FontInfo, BlackCheck->isChecked());
  book.Style.FontSize = FontSizeBox->value();
  book.Style.EachTextOnNewPage = NewPageCheck->isChecked();
  book.PaperSize = PaperOf(PaperBox->currentText());
  // Made absolute so that parent_path gives a folder for "Открыть папку". For a bare "book.pdf",
  // parent_path would be empty.
  target_ = std::filesystem::absolute(target);
  // Cleared so that closing after a failed or cancelled second attempt rejects rather than
  // accepts.
  written_ = false;
  job_ = std::make_unique<print::SongbookJob>(std::move(book), target_);
  StatusLabel->clear();
  OpenBt->hide();
  OpenFolderBt->hide();
  // A previous write left "Закрыть" on this button, so the running label is put back.
  CancelBt->setText(QStringLiteral("От&мена"));
  CancelBt->setAccessibleName(CancelBt->text());
  SetRunning(true);
  // Polling begins only once job_ exists, since Poll dereferences it unchecked.
  poll_.start();
}

void TSongbookForm::CancelBtClick() { reject(); }

void TSongbookForm::OpenBtClick() { Open(target_); }

void TSongbookForm::OpenFolderBtClick() { Open(target_.parent_path()); }

void TSongbookForm::Open(const std::filesystem::path& path) {
  if (!OpenPath(path))
    dialogs_.ShowError(QStringLiteral("Не удалось открыть \"%1\": не запускается программа xdg-open.")
                           .arg(QFile::decodeName(path.c_str())));
}

void TSongbookForm::reject() {
  // Escape or the window's close button while writing stop the job; the window stays
  // until it has ended. Closed after a book was written, the window has done its work.
  if (job_) job_->RequestStop();
  else if (written_) QDialog::accept();
  else QDialog::reject();
}

void TSongbookForm::ShowWritten() {
  written_ = true;
  ProgressBar->setValue(ProgressBar->maximum());
  StatusLabel->setText(QStringLiteral("Файл сохранён: %1").arg(QFile::decodeName(target_.c_str())));
  OpenBt->show();
  OpenFolderBt->show();
  CancelBt->setText(QStringLiteral("&Закрыть"));
  CancelBt->setAccessibleName(CancelBt->text());
  OpenBt->setFocus();
}

void TSongbookForm::Poll() {
  // With max(1, …), a job reporting a total of 0 still gives the bar a non-empty range.
  ProgressBar->setMaximum(std::max(1, job_->Total()));
  ProgressBar->setValue(job_->Done());
  const print::JobOutcome outcome = job_->Outcome();
  if (outcome == print::JobOutcome::Running) return;
  poll_.stop();
  // Copied before reset: reset destroys the job, and with it error_.
  const QString error = job_->Error();
  // The destructor joins the thread. The outcome is no longer Running, so Run has already finished
  // its work.
  job_.reset();
  SetRunning(false);
  // job_ is already null here, so Running() reports false to any listener.
  emit JobEnded();
  switch (outcome) {
    case print::JobOutcome::Written:
      ShowWritten();
      return;
    case print::JobOutcome::Cancelled:
      ProgressBar->setValue(0);
      StatusLabel->setText(QStringLiteral("Отменено: файл не создан."));
      return;
    // Failed is the only other outcome that can reach this point, since Running returned above.
    default:
      ProgressBar->setValue(0);
      dialogs_.ShowError(error);
      return;
  }
}

void TSongbookForm::SetRunning(bool running) {
  PaperBox->setEnabled(!running);
  FontSizeBox->setEnabled(!running);
  // A single text keeps its page-per-text option disabled even when no job is running.
  NewPageCheck->setEnabled(!running && plan_.Kind != songbook::BookKind::Text);
  BlackCheck->setEnabled(!running);
  SaveBt->setEnabled(!running);
}

}  // namespace zelvo
