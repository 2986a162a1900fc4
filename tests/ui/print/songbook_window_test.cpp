// The songbook window and printing on the demo library: a written book reads back with
// poppler, a cancelled or failed one leaves no file, a file the user may not write is
// refused with the reason in Russian, and printing to a PDF printer gives the same pages.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/songbook/book_plan.h"
#include "core/text/cp1251.h"
#include "support/file_bytes.h"
#include "support/pdf_reader.h"
#include "support/small_disk.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/print/page_flow.h"
#include "ui/print/print_preview.h"
#include "ui/print/songbook_form.h"
#include "ui/print/songbook_pdf.h"
#include "ui/text/system_error_text.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

const std::string kPushkin = Utf8ToCp1251("Александр Пушкин");

// Chooses `Chosen` and records the errors it is told.
class ScriptedDialogs final : public SaveDialogs {
 public:
  QString Chosen;
  QString Proposed;
  QStringList Errors;
  bool ChooseSavePath(const FileDialogRequest&, QString& fileName) override {
    Proposed = fileName;
    fileName = Chosen;
    return !Chosen.isEmpty();
  }
  bool AskedToReplace = false;
  bool ConfirmReplace(const QString&) override {
    AskedToReplace = true;
    return true;
  }
  void ShowError(const QString& text) override { Errors << text; }
};

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

class SongbookWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    state_.ProgramInfo.Path = "";
    state_.FontInfo.FontName = "Liberation Serif";
    state_.FontInfo.FontSize = 12;
    state_.FontInfo.ColorName = MakeColor(0xC0, 0, 0);
    QVERIFY(state_.PakFile.OpenArchive(ZELVO_DEMO_LIBRARY_FILE, OpenMode::ReadOnly));
  }

  void WritesTheArtistBookFromTheWindow() {
    const test::TempFolder dir;
    ScriptedDialogs dialogs;
    dialogs.Chosen = QString::fromStdString((dir / "Пушкин.pdf").string());
    TSongbookForm form(state_, songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin), dialogs);
    QCOMPARE(form.BookLabel->text(), QStringLiteral("Песенник: Александр Пушкин (текстов: 8)"));
    std::vector<fs::path> opened;
    form.OpenPath = [&opened](const fs::path& path) {
      opened.push_back(path);
      return true;
    };
    // Each paper proposes the size it reads well in: 11 points, 10 on A5.
    QCOMPARE(form.FontSizeBox->value(), 11);
    form.PaperBox->setCurrentText("A5");
    QCOMPARE(form.FontSizeBox->value(), 10);
    form.FontSizeBox->setValue(12);
    QVERIFY(form.OpenBt->isHidden());
    form.SaveBtClick();
    QVERIFY(form.Running());
    QVERIFY(!form.SaveBt->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 30000);
    QVERIFY(dialogs.Errors.isEmpty());
    // The window says where the book went and offers to show it.
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Файл сохранён: ") + dialogs.Chosen);
    QVERIFY(!form.OpenBt->isHidden());
    QCOMPARE(form.OpenBt->text(), QStringLiteral("&Открыть"));
    QCOMPARE(form.OpenFolderBt->text(), QStringLiteral("Открыть &папку"));
    form.OpenBt->click();
    form.OpenFolderBt->click();
    QCOMPARE(opened, (std::vector<fs::path>{dir / "Пушкин.pdf", dir.Path()}));
    QCOMPARE(form.CancelBt->text(), QStringLiteral("&Закрыть"));
    form.CancelBt->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(dialogs.Proposed, QStringLiteral("Александр Пушкин.pdf"));
    const test::PdfInfo info = test::ReadPdfInfo(dir / "Пушкин.pdf");
    QVERIFY(info.Pages > 11);  // A5 at 12 points: some of the eight texts run over a page
    // The box's size is the body's: a verse line's words stand 12 points high or so.
    for (const test::PdfWord& word : test::ReadPdfWords(dir / "Пушкин.pdf"))
      if (word.Text == "Сквозь") QVERIFY(word.Bottom - word.Top > 12 && word.Bottom - word.Top < 16);
    QCOMPARE(QString::fromStdString(info.PageSize), QStringLiteral("420 x 595 pts (A5)"));
    QCOMPARE(Names(dir.Path()), std::set<std::string>{"Пушкин.pdf"});
  }

  // A long book (the artist's texts many times over) stopped at once leaves no file, and
  // the window stays open for another try.
  void CancelledBookLeavesNoFile() {
    const test::TempFolder dir;
    ScriptedDialogs dialogs;
    dialogs.Chosen = QString::fromStdString((dir / "book.pdf").string());
    songbook::BookPlan plan = songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin);
    const std::vector<songbook::BookItem> items = plan.Items;
    for (int i = 0; i < 300; ++i) plan.Items.insert(plan.Items.end(), items.begin(), items.end());
    TSongbookForm form(state_, std::move(plan), dialogs);
    form.SaveBtClick();
    form.CancelBtClick();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 30000);
    QVERIFY(form.isVisible() || form.result() != QDialog::Accepted);
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Отменено: файл не создан."));
    QVERIFY(form.SaveBt->isEnabled());
    QVERIFY(Names(dir.Path()).empty());
    QVERIFY(dialogs.Errors.isEmpty());
  }

  void FailedBookIsReportedInRussian() {
    const test::TempFolder dir;
    ScriptedDialogs dialogs;
    const fs::path target = dir / "missing folder" / "book.pdf";
    dialogs.Chosen = QString::fromStdString(target.string());
    TSongbookForm form(state_, songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin), dialogs);
    form.SaveBtClick();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 30000);
    QCOMPARE(dialogs.Errors,
             QStringList{QStringLiteral("Не удалось сохранить файл \"%1\": %2.").arg(dialogs.Chosen, SystemErrorText(ENOENT))});
    QVERIFY(Names(dir.Path()).empty());
  }

  // What may never be replaced is refused as it is chosen, in Russian, before the question
  // to replace it and before anything is drawn; the file there stays as it was.
  void RefusesTargetsThatMustNotBeReplaced() {
    const test::TempFolder dir;
    const fs::path library = state_.PakFile.RealFileName();
    fs::create_symlink(library, dir / "link.pdf");
    fs::create_directory(dir / "folder");
    QCOMPARE(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::pair<fs::path, QString> cases[] = {
        {library, QStringLiteral("это файл библиотеки")},
        {dir / "link.pdf", QStringLiteral("это файл библиотеки")},
        {dir / "folder", QStringLiteral("это не обычный файл, а папка")},
        {"/dev/null", QStringLiteral("это не обычный файл, а устройство")},
        {dir / "fifo", QStringLiteral("это не обычный файл, а именованный канал")},
    };
    const std::string libraryBytes = test::ReadFile(library);
    for (const auto& [target, reason] : cases) {
      ScriptedDialogs dialogs;
      dialogs.Chosen = QString::fromStdString(target.string());
      TSongbookForm form(state_, songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin), dialogs);
      form.SaveBtClick();
      QVERIFY(!form.Running());
      QCOMPARE(dialogs.Errors, QStringList{QStringLiteral("Не удалось сохранить файл \"%1\": %2.").arg(dialogs.Chosen, reason)});
      QVERIFY(!dialogs.AskedToReplace);
    }
    QCOMPARE(test::ReadFile(library), libraryBytes);
    QCOMPARE(Names(dir.Path()), (std::set<std::string>{"fifo", "folder", "link.pdf"}));
    QVERIFY(fs::is_character_file("/dev/null"));
  }

  // A book that does not fit on the disk is reported in Russian; the older book there stays
  // byte for byte and no temporary file is left.
  void FullDiskIsReportedAndTheOldBookKept() {
    const test::TempFolder dir;
    const test::SmallDisk disk(dir / "disk");
    if (!disk.Mounted()) QSKIP("only root can mount a small disk");
    const fs::path target = dir / "disk" / "book.pdf";
    test::WriteFile(target, "%PDF-1.4 an older good book");
    disk.Fill(4096);
    ScriptedDialogs dialogs;
    dialogs.Chosen = QString::fromStdString(target.string());
    TSongbookForm form(state_, songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin), dialogs);
    form.SaveBtClick();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 30000);
    QCOMPARE(dialogs.Errors,
             QStringList{QStringLiteral("Не удалось сохранить файл \"%1\": %2.").arg(dialogs.Chosen, SystemErrorText(ENOSPC))});
    QVERIFY(form.OpenBt->isHidden());
    QVERIFY(form.result() != QDialog::Accepted);
    QCOMPARE(test::ReadFile(target), std::string("%PDF-1.4 an older good book"));
    QCOMPARE(Names(dir / "disk"), (std::set<std::string>{"book.pdf", "filler"}));
  }

  // A file the user may not write is refused before anything is drawn; root, who may write
  // every file, runs the write as an ordinary user in a child process.
  void ReadOnlyTargetIsRefused() {
    const test::TempFolder dir;
    ::chmod(dir.Path().c_str(), 0777);
    const fs::path target = dir / "book.pdf";
    test::WriteFile(target, "old");
    QCOMPARE(::chown(target.c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), -1), 0);
    ::chmod(target.c_str(), 0444);
    print::SongbookRequest request;
    request.Archive = &state_.PakFile;
    request.Plan = songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin);
    const auto write = [&] {
      try {
        print::WriteSongbookPdf(request, target, {});
        return 0;
      } catch (const OutputRefusedError& e) {
        return e.Check().SystemError;
      }
    };
    QCOMPARE(test::AsOrdinaryUser(write), EACCES);
    QCOMPARE(test::ReadFile(target), std::string("old"));
    QCOMPARE(Names(dir.Path()), std::set<std::string>{"book.pdf"});
  }

  // A heading without spaces wider than the page wraps on the title page instead of
  // running off it.
  void LongHeadingWrapsOnTheTitlePage() {
    const test::TempFolder dir;
    print::SongbookRequest request;
    request.Archive = &state_.PakFile;
    request.Plan = songbook::ComposeArtistBook(state_.PakFile, {}, kPushkin);
    request.Plan.Heading = std::string(120, '\xC6');  // Ж
    request.Style = print::StyleFromFont(state_.FontInfo, true);
    request.PaperSize = print::Paper::A5;
    print::WriteSongbookPdf(request, dir / "long.pdf", {});
    const std::vector<std::string> lines = test::NonEmptyLines(test::PdfPageText(dir / "long.pdf", 1));
    std::string heading;
    int headingLines = 0;
    for (const std::string& line : lines) {
      if (!line.starts_with("Ж")) continue;
      heading += line;
      ++headingLines;
    }
    QVERIFY(headingLines > 2);
    QCOMPARE(QString::fromStdString(heading), QString(120, QChar(0x0416)));
  }

  // Printing goes through a PDF printer here: one text on its own page, in the user's font.
  void PrintsTheTextToAPdfPrinter() {
    const test::TempFolder dir;
    const fs::path file = dir / "printed.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const songbook::BookPlan plan =
        songbook::ComposeSingleText(state_.PakFile, kPushkin, Utf8ToCp1251("Неизвестный"), Utf8ToCp1251("Узник"));
    QVERIFY(print::PrintBook(printer, state_, plan, print::StyleFromFont(state_.FontInfo, false)));
    const test::PdfInfo info = test::ReadPdfInfo(file);
    QCOMPARE(info.Pages, 1);
    QCOMPARE(QString::fromStdString(info.PageSize), QStringLiteral("612 x 792 pts (letter)"));
    const std::vector<std::string> lines = test::NonEmptyLines(test::PdfPageText(file, 1));
    QVERIFY(!lines.empty());
    QCOMPARE(QString::fromStdString(lines.front()), QStringLiteral("Узник"));
    QCOMPARE(QString::fromStdString(lines.back()), QStringLiteral("1"));
    bool serif = false;
    for (const test::PdfFont& font : test::ReadPdfFonts(file)) serif = serif || font.Name.find("Serif") != std::string::npos;
    QVERIFY(serif);
  }

  // A stanza whose last line would stand alone at the top of the next page takes the line
  // before it along; the page before ends one line short.
  void LastLineOfAStanzaNeverOpensAPageAlone() {
    const test::TempFolder dir;
    const QString file = QString::fromStdString((dir / "flow.pdf").string());
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QSizeF(100, 60), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    print::BookStyle style = print::StyleFromFont(state_.FontInfo, true);
    const int fit = static_cast<int>(print::PageFlow::BodyHeight(writer, style) /
                                     QFontMetricsF(print::PageFlow::BookFont(style), &writer).height());
    QVERIFY(fit > 4);
    // The title and the gap under it, then a stanza one line longer than the rest of the page.
    std::vector<songbook::PrintLine> lines = {{songbook::LineRole::Title, "T", false}, {songbook::LineRole::Gap, "", false}};
    for (int i = 1; i <= fit - 1; ++i) lines.push_back({songbook::LineRole::Verse, "line " + std::to_string(i), i == fit - 1});
    QPainter painter(&writer);
    print::PageFlow flow(writer, &painter, style, 1);
    QCOMPARE(flow.AddText(lines), 1);
    QCOMPARE(flow.Finish(), 2);
    painter.end();
    const std::vector<std::string> second = test::NonEmptyLines(test::PdfPageText(dir / "flow.pdf", 2));
    std::string shown;
    for (const std::string& line : second) shown += line + "|";
    QVERIFY2(second == (std::vector<std::string>{"line " + std::to_string(fit - 2), "line " + std::to_string(fit - 1), "2"}),
             (std::to_string(fit) + " lines fit; page 2: " + shown).c_str());
  }

 private:
  AppState state_;
};

}  // namespace zelvo

QTEST_MAIN(zelvo::SongbookWindowTest)
#include "songbook_window_test.moc"
