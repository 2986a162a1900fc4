#include "ui/print/songbook_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/pages/file_names.h"
#include "ui/look/caption_room.h"
#include "ui/pages/save/file_dialog.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/print/songbook_job.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

constexpr int kPollMilliseconds = 100;

QString BookCaption(const songbook::BookPlan& plan) {
  const QString heading = FromCp1251(plan.Heading);
  if (plan.Kind == songbook::BookKind::Text) return QStringLiteral("Текст: %1").arg(heading);
  return QStringLiteral("Песенник: %1 (текстов: %2)").arg(heading).arg(plan.TextCount());
}

}  // namespace

TSongbookForm::TSongbookForm(const AppState& state, songbook::BookPlan plan, SaveDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), plan_(std::move(plan)), dialogs_(dialogs) {
  CreateControls();
  poll_.setInterval(kPollMilliseconds);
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
  NewPageCheck = new QCheckBox(QStringLiteral("Каждый текст с новой страницы"), this);
  NewPageCheck->setChecked(true);
  NewPageCheck->setAccessibleName(NewPageCheck->text());
  NewPageCheck->setEnabled(plan_.Kind != songbook::BookKind::Text);
  BlackCheck = new QCheckBox(QStringLiteral("Черным по белому"), this);
  BlackCheck->setAccessibleName(BlackCheck->text());
  ProgressBar = new QProgressBar(this);
  ProgressBar->setAccessibleName(QStringLiteral("Ход создания файла"));
  ProgressBar->setValue(0);
  StatusLabel = new QLabel(this);
  SaveBt = new QPushButton(QStringLiteral("Сохранить..."), this);
  SaveBt->setAccessibleName(QStringLiteral("Сохранить PDF-файл"));
  SaveBt->setDefault(true);
  CancelBt = new QPushButton(QStringLiteral("Отмена"), this);
  CancelBt->setAccessibleName(QStringLiteral("Отмена"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Формат бумаги:"), PaperBox);
  auto* buttons = new QHBoxLayout;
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
  setTabOrder(PaperBox, NewPageCheck);
  setTabOrder(NewPageCheck, BlackCheck);
  setTabOrder(BlackCheck, SaveBt);
  setTabOrder(SaveBt, CancelBt);
  MakeRoomForCaption(*this);

  connect(SaveBt, &QPushButton::clicked, this, [this] { SaveBtClick(); });
  connect(CancelBt, &QPushButton::clicked, this, [this] { CancelBtClick(); });
}

void TSongbookForm::SaveBtClick() {
  if (job_) return;
  const bool oneText = plan_.Kind == songbook::BookKind::Text;
  QString fileName =
      FromCp1251(oneText ? ProposedFileName(plan_.Subheading, plan_.Heading) : SafeFileName(plan_.Heading)) + ".pdf";
  const FileDialogRequest request{QStringLiteral("pdf"), QStringLiteral("Файл PDF (*.pdf)|*.pdf"),
                                  windowTitle(), DefaultSaveFolder()};
  if (!dialogs_.ChooseSavePath(request, fileName)) return;
  if (!dialogs_.ConfirmReplace(fileName)) return;

  print::SongbookRequest book;
  book.Archive = &state_.PakFile;
  book.TextKey = state_.TextKey;
  book.Plan = plan_;
  book.Style = print::StyleFromFont(state_.FontInfo, BlackCheck->isChecked());
  book.Style.EachTextOnNewPage = NewPageCheck->isChecked();
  book.PaperSize = print::PaperFromName(PaperBox->currentText().toStdString()).value_or(print::Paper::A4);
  job_ = std::make_unique<print::SongbookJob>(std::move(book), std::filesystem::path(QFile::encodeName(fileName).toStdString()));
  StatusLabel->clear();
  SetRunning(true);
  poll_.start();
}

void TSongbookForm::CancelBtClick() { reject(); }

void TSongbookForm::reject() {
  // Escape or the window's close button while writing stop the job; the window stays
  // until it has ended.
  if (job_) job_->RequestStop();
  else QDialog::reject();
}

void TSongbookForm::Poll() {
  ProgressBar->setMaximum(std::max(1, job_->Total()));
  ProgressBar->setValue(job_->Done());
  const print::JobOutcome outcome = job_->Outcome();
  if (outcome == print::JobOutcome::Running) return;
  poll_.stop();
  const QString error = job_->Error();
  job_.reset();
  SetRunning(false);
  emit JobEnded();
  switch (outcome) {
    case print::JobOutcome::Written:
      accept();
      return;
    case print::JobOutcome::Cancelled:
      ProgressBar->setValue(0);
      StatusLabel->setText(QStringLiteral("Отменено: файл не создан."));
      return;
    default:
      ProgressBar->setValue(0);
      dialogs_.ShowError(error);
      return;
  }
}

void TSongbookForm::SetRunning(bool running) {
  PaperBox->setEnabled(!running);
  NewPageCheck->setEnabled(!running && plan_.Kind != songbook::BookKind::Text);
  BlackCheck->setEnabled(!running);
  SaveBt->setEnabled(!running);
}

}  // namespace zelvo
