// Printing and songbooks from the main window's menu, on the demo library: the songbook
// window opens for the artist, the album and the last search's rows and writes a book that
// poppler reads back; "Сохранить как PDF..." writes the text in view.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "support/pdf_reader.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/print/songbook_form.h"

using zelvo::test::MainFormHarness;

namespace {

// Answers the save dialog with one file of the test's folder.
class PdfDialogs final : public zelvo::SaveDialogs {
 public:
  explicit PdfDialogs(std::filesystem::path file) : file_(std::move(file)) {}
  QStringList Errors;
  bool ChooseSavePath(const zelvo::FileDialogRequest&, QString& fileName) override {
    fileName = QString::fromStdString(file_.string());
    return true;
  }
  bool ConfirmReplace(const QString&) override { return true; }
  void ShowError(const QString& text) override { Errors << text; }

 private:
  std::filesystem::path file_;
};

// Writes the book in the songbook window that has opened, and waits for it.
void WriteInSongbookWindow(QDialog& dialog) {
  auto* form = qobject_cast<zelvo::TSongbookForm*>(&dialog);
  QVERIFY(form != nullptr);
  form->SaveBtClick();
  QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), 30000);
}

}  // namespace

class PrintMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void SongbooksFromTheMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("pages");
    QTest::newRow("artist") << "Исполнитель..." << 11;  // title, contents, eight texts, index
    QTest::newRow("album") << "Альбом..." << 6;         // title, contents, three texts, index
    QTest::newRow("search") << "Результаты поиска..." << 5;
  }

  void SongbooksFromTheMenu() {
    QFETCH(QString, item);
    QFETCH(int, pages);
    MainFormHarness harness;
    std::filesystem::copy_file(ZELVO_DEMO_LIBRARY_FILE, harness.LibraryFile());
    const std::filesystem::path book = harness.Folder() / "book.pdf";
    PdfDialogs dialogs(book);
    zelvo::TMainForm& form = harness.Open(true, &dialogs);
    harness.ChooseArtist("Александр Пушкин");
    harness.ChooseAlbum("Романсы");
    harness.State().SearchResults = {{zelvo::Utf8ToCp1251("Александр Пушкин"), zelvo::Utf8ToCp1251("Романсы"),
                                      zelvo::Utf8ToCp1251("02. Я вас любил"), ""},
                                     {zelvo::Utf8ToCp1251("Сергей Есенин"), zelvo::Utf8ToCp1251("Белая берёза"),
                                      zelvo::Utf8ToCp1251("01. Белая берёза"), ""}};
    harness.State().SearchQuery = zelvo::Utf8ToCp1251("люб");
    harness.SetModalScript(WriteInSongbookWindow);
    QAction* action = item == "Альбом..." ? form.SongbookAlbum_Menu
                      : item == "Исполнитель..." ? form.SongbookArtist_Menu
                                                 : form.SongbookSearch_Menu;
    QCOMPARE(QString(action->text()).remove('&'), item);
    action->trigger();
    QVERIFY(dialogs.Errors.isEmpty());
    QCOMPARE(harness.ModalTitles(), std::vector<QString>{"Песенник"});
    QCOMPARE(zelvo::test::ReadPdfInfo(book).Pages, pages);
    if (item.startsWith("Результаты")) {
      const std::string title = zelvo::test::PdfPageText(book, 1);
      QVERIFY(title.find("Результаты поиска") != std::string::npos);
      QVERIFY(title.find("люб") != std::string::npos);
    }
  }

  void TextInViewAsPdf() {
    MainFormHarness harness;
    std::filesystem::copy_file(ZELVO_DEMO_LIBRARY_FILE, harness.LibraryFile());
    const std::filesystem::path file = harness.Folder() / "text.pdf";
    PdfDialogs dialogs(file);
    zelvo::TMainForm& form = harness.Open(true, &dialogs);
    QCOMPARE(form.Print_Menu->shortcut(), QKeySequence("Ctrl+P"));
    harness.ChooseArtist("Сергей Есенин");
    harness.ChooseAlbum("Белая берёза");
    form.Track->setCurrentRow(0);
    harness.SetModalScript(WriteInSongbookWindow);
    form.SavePdf_Menu->trigger();
    QVERIFY(dialogs.Errors.isEmpty());
    QCOMPARE(harness.ModalTitles(), std::vector<QString>{"Сохранить как PDF"});
    const zelvo::test::PdfInfo info = zelvo::test::ReadPdfInfo(file);
    QCOMPARE(info.Pages, 1);
    QCOMPARE(QString::fromStdString(info.Title), QStringLiteral("Белая берёза"));  // the item is "01. Белая берёза"
    const std::vector<std::string> lines = zelvo::test::NonEmptyLines(zelvo::test::PdfPageText(file, 1));
    QVERIFY(!lines.empty());
    QCOMPARE(QString::fromStdString(lines.front()), QStringLiteral("Белая берёза"));
  }
};

QTEST_MAIN(PrintMenuTest)
#include "print_menu_test.moc"
