// The save action, its dialogs and the replace question, run on real widgets offscreen
// over a small library archive in a temporary folder. Dialogs that a person would answer
// are answered by a scripted SaveDialogs, or by a timer that acts on the modal dialog.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/io/atomic_file.h"
#include "core/pages/artist_page.h"
#include "core/pages/library_pages.h"
#include "core/pages/plain_text.h"
#include "core/text/cp1251.h"
#include "library_fixture.h"
#include "ui/pages/save/exists_file_form.h"
#include "ui/pages/save/file_dialog.h"
#include "ui/pages/save/save_text_action.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

using testing_support::LibraryFixture;
using testing_support::Names;

// Chooses `Chosen` (or cancels when it is empty), answers the replace question with
// `ReplaceAnswer` when the file exists, and records what it was asked and told.
class ScriptedDialogs final : public SaveDialogs {
 public:
  // Leaving this empty makes ChooseSavePath answer as if the person cancelled; otherwise it
  // replaces whatever name the action proposed.
  QString Chosen;
  // Returned only when the chosen path already exists; answerNoKeepsTheOldFileAndYesReplacesIt
  // flips it between two runs on the same file.
  bool ReplaceAnswer = true;
  // The name the action offered before the scripted choice overwrote it, such as "Группа - Имя"
  // with no extension, whichever file is then chosen.
  QString Proposed;
  FileDialogRequest Request;
  // Counts only questions about paths that exist, so a test can tell a refusal that came before
  // any replace question from one that came after it.
  int ReplaceQuestions = 0;
  QStringList Errors;

  // The request and proposed name are recorded before Chosen is checked, so a cancelled run still
  // leaves them to inspect; asksWithTheSaveDialogTexts sets no Chosen and relies on this.
  bool ChooseSavePath(const FileDialogRequest& request, QString& fileName) override {
    Request = request;
    Proposed = fileName;
    if (Chosen.isEmpty()) return false;
    fileName = Chosen;
    return true;
  }
  // A missing path is approved without being counted, as the real ConfirmReplace does when no file
  // exists (replaceDialogAnswers checks that no dialog appears then).
  bool ConfirmReplace(const QString& path) override {
    if (!QFileInfo::exists(path)) return true;
    ++ReplaceQuestions;
    return ReplaceAnswer;
  }
  void ShowError(const QString& text) override { Errors << text; }
};

// encodeName turns the QString into the file system's local 8-bit bytes, so Cyrillic names reach
// ReadWholeFile in the form the file system stores.
std::string FileBytes(const QString& path) { return ReadWholeFile(QFile::encodeName(path).toStdString()); }

// Runs `action` on the modal dialog once it is shown.
void WhenModal(std::function<void(QWidget*)> action) {
  // A zero-delay single shot runs only once control is back in an event loop, which here is the
  // loop the blocking dialog call starts, so activeModalWidget then returns that dialog. It must
  // therefore be scheduled before the blocking call. A failing QVERIFY inside the lambda returns
  // only from the lambda, but the test is still marked failed.
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    action(modal);
  });
}

}  // namespace

// Each test builds its own LibraryFixture, so the files one test writes never reach the next.
class SaveActionTest : public QObject {
  Q_OBJECT

 private:
  // Joins with '/' even on a folder path that came from std::filesystem, because Qt takes '/' as
  // the separator on every platform.
  QString PathIn(const LibraryFixture& library, const QString& name) {
    return QString::fromStdString(library.Folder().string()) + QLatin1Char('/') + name;
  }
  // Picks the fixture's artist and album together with the given item, which may also be a track
  // the library lacks.
  SaveSelection TrackSelection(const std::string& item) { return {Names().Artist, Names().Album, item}; }

 private slots:
  // The format follows the extension without regard to case, and both .htm and .html give the HTML
  // page.
  void writesTheFormatTheExtensionNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow("rtf") << "Группа - Имя.rtf" << "rtf";
    QTest::newRow("html") << "a.html" << "html";
    QTest::newRow("htm") << "a.htm" << "html";
    QTest::newRow("txt") << "a.txt" << "txt";
    QTest::newRow("capital TXT") << "a.TXT" << "txt";
    QTest::newRow("mixed Rtf") << "a.Rtf" << "rtf";
    QTest::newRow("capital HTM") << "b.HTM" << "html";
  }
  void writesTheFormatTheExtensionNames() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    LibraryFixture library;
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, name);
    const auto& n = Names();
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(n.Track), dialogs), SaveOutcome::Written);
    QCOMPARE(dialogs.Errors, QStringList());
    QCOMPARE(dialogs.Proposed, QStringLiteral("Группа - Имя"));
    const std::string written = FileBytes(dialogs.Chosen);
    // HTML and text output must match the page builders byte for byte; RTF is checked only for its
    // header, which names code page 1251.
    if (format == "html") {
      QCOMPARE(written, *MakeTrackPage(library.State(), n.Artist, n.Album, n.Track));
    } else if (format == "txt") {
      QCOMPARE(written, BuildTrackPlainText(n.TrackLines));
    } else {
      QVERIFY2(written.rfind("{\\rtf1\\ansi\\ansicpg1251", 0) == 0, written.c_str());
    }
  }

  // Chosen stays empty, so the save is cancelled and only the recorded request is looked at.
  void asksWithTheSaveDialogTexts() {
    LibraryFixture library;
    ScriptedDialogs dialogs;
    SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs);
    QCOMPARE(dialogs.Request.Title, QStringLiteral("Сохранить текст..."));
    QCOMPARE(dialogs.Request.DefaultExt, QStringLiteral("rtf"));
    QCOMPARE(dialogs.Request.Filter,
             QStringLiteral("Текст в формате RTF (*.rtf)|*.rtf|HTML-файл (*.htm; *.html)|*.html; *.htm|"
                            "Текстовый файл (*.txt)|*.txt"));
    // The starting folder must be an absolute path to a folder that exists, not just any string.
    QVERIFY(QFileInfo(dialogs.Request.InitialDir).isAbsolute());
    QVERIFY(QFileInfo(dialogs.Request.InitialDir).isDir());
  }

  void cancelWritesNothingAndSaysNothing() {
    LibraryFixture library;
    ScriptedDialogs dialogs;
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs), SaveOutcome::Cancelled);
    QCOMPARE(dialogs.Errors, QStringList());
  }

  // The old file exists on both runs, so the question is asked twice: "no" leaves "old text" as it
  // was and yields NotWritten, then "yes" writes the plain text.
  void answerNoKeepsTheOldFileAndYesReplacesIt() {
    LibraryFixture library;
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, "old.txt");
    WriteFileAtomically(QFile::encodeName(dialogs.Chosen).toStdString(), "old text");
    dialogs.ReplaceAnswer = false;
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs), SaveOutcome::NotWritten);
    QCOMPARE(FileBytes(dialogs.Chosen), std::string("old text"));
    QCOMPARE(dialogs.Errors, QStringList());
    dialogs.ReplaceAnswer = true;
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs), SaveOutcome::Written);
    QCOMPARE(FileBytes(dialogs.Chosen), BuildTrackPlainText(Names().TrackLines));
    QCOMPARE(dialogs.ReplaceQuestions, 2);
  }

  // An extension the action does not know is refused by its quoted name, and a missing track is
  // named in «» quotes; no path here exists beforehand, so every row expects zero replace
  // questions.
  void choiceThatWritesNothingIsTold_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("missingTrack");
    QTest::addColumn<QString>("saying");
    QTest::addColumn<int>("replaceQuestions");
    QTest::newRow("unknown extension") << "a.doc" << false << "\"a.doc\"" << 0;
    QTest::newRow("no extension") << "a" << false << "\"a\"" << 0;
    QTest::newRow("trailing point") << "a.txt." << false << "\"a.txt.\"" << 0;
    QTest::newRow("missing track rtf") << "m.rtf" << true << "«04. Нет»" << 0;
    QTest::newRow("missing track html") << "m.html" << true << "«04. Нет»" << 0;
    QTest::newRow("missing track txt") << "m.txt" << true << "«04. Нет»" << 0;
  }
  // Nothing may be created at the chosen path, and the person is told exactly once.
  void choiceThatWritesNothingIsTold() {
    QFETCH(QString, name);
    QFETCH(bool, missingTrack);
    QFETCH(QString, saying);
    QFETCH(int, replaceQuestions);
    LibraryFixture library;
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, name);
    const std::string& track = missingTrack ? Names().Missing : Names().Track;
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(track), dialogs), SaveOutcome::NotWritten);
    QVERIFY(!QFileInfo::exists(dialogs.Chosen));
    QCOMPARE(dialogs.Errors.size(), 1);
    QVERIFY2(dialogs.Errors[0].contains(saying), qPrintable(dialogs.Errors[0]));
    QCOMPARE(dialogs.ReplaceQuestions, replaceQuestions);
  }

  // With no item chosen, HTML output is the artist's information page, and the proposed name is
  // the artist alone.
  void withoutATrackHtmlSavesTheArtistInformation() {
    LibraryFixture library;
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, "artist.htm");
    const SaveSelection artistOnly{Names().Artist, Names().Album, std::nullopt};
    QCOMPARE(SaveTextAction(library.State(), artistOnly, dialogs), SaveOutcome::Written);
    QCOMPARE(dialogs.Proposed, QStringLiteral("Группа"));
    QCOMPARE(FileBytes(dialogs.Chosen), BuildArtistInfoPage(Names().ArtistInfo, Names().Artist,
                                                            library.State().FontInfo, library.State().WebSite));
  }

  // The file and the system's reason, in Russian, never the system's English message.
  void failedWriteIsToldNamingTheFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing-folder/a.txt" << "файл или папка не найдены";
    QTest::newRow("folder in the way") << "folder.txt" << "на этом месте находится папка";
  }
  // folder.txt/inside is created for every row, so the "folder in the way" row finds a folder
  // where the file should go; the other row names a folder that does not exist.
  void failedWriteIsToldNamingTheFile() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    LibraryFixture library;
    QVERIFY(QDir().mkpath(PathIn(library, "folder.txt/inside")));
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, name);
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs), SaveOutcome::NotWritten);
    QCOMPARE(dialogs.Errors.size(), 1);
    QVERIFY2(dialogs.Errors[0].contains(dialogs.Chosen), qPrintable(dialogs.Errors[0]));
    QVERIFY2(dialogs.Errors[0].contains(reason), qPrintable(dialogs.Errors[0]));
    // Once the chosen path (which may hold Latin letters of its own) is removed, no run of three
    // Latin letters may remain, so an English system message would fail the test.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    QVERIFY2(!dialogs.Errors[0].remove(dialogs.Chosen).contains(latinWord), qPrintable(dialogs.Errors[0]));
  }

  // A link chosen as the target is written through: the file it names gets the text.
  void savingOverALinkWritesItsTarget() {
    LibraryFixture library;
    QVERIFY(QDir().mkpath(PathIn(library, "elsewhere")));
    const QString real = PathIn(library, "elsewhere/real.txt");
    WriteFileAtomically(QFile::encodeName(real).toStdString(), "old");
    ScriptedDialogs dialogs;
    dialogs.Chosen = PathIn(library, "link.txt");
    // QFile::link makes a symbolic link on Unix, so the chosen path names a link to real.txt.
    QVERIFY(QFile::link(real, dialogs.Chosen));
    QCOMPARE(SaveTextAction(library.State(), TrackSelection(Names().Track), dialogs), SaveOutcome::Written);
    // The link counts as an existing file, so exactly one replace question is asked.
    QCOMPARE(dialogs.ReplaceQuestions, 1);
    // The path is still a link afterwards: the text went through it into real.txt instead of
    // putting a plain file in its place.
    QVERIFY(QFileInfo(dialogs.Chosen).isSymLink());
    QCOMPARE(FileBytes(real), BuildTrackPlainText(Names().TrackLines));
  }

  // The designed 250 x 95 holds for a font as narrow as the one it was drawn for; with a
  // wider or larger one the window grows so that the whole question shows.
  void replaceDialogShowsItsWholeQuestion_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("designedSize");
    QTest::newRow("narrow 6 pt") << 6 << true;
    QTest::newRow("today's default") << 0 << false;
    QTest::newRow("large 16 pt") << 16 << false;
  }
  // The font is set before the form is built so the form takes it then, and restored at once so
  // later tests see the default; 0 points keeps the application's own size.
  void replaceDialogShowsItsWholeQuestion() {
    QFETCH(int, points);
    QFETCH(bool, designedSize);
    const QFont appFont = QApplication::font();
    QFont font = appFont;
    if (points > 0) font.setPointSize(points);
    QApplication::setFont(font);
    QWidget owner;
    // The owner gets a known place and is shown, so that the dialog's centring over it can be
    // measured.
    owner.setGeometry(300, 200, 600, 500);
    owner.show();
    TExistsFileForm form(&owner);
    QApplication::setFont(appFont);
    const QString question = QStringLiteral("Файл уже существует. Заменить?");
    QCOMPARE(form.windowTitle(), QStringLiteral("Сообщение"));
    QCOMPARE(form.Label1->text(), question);
    QCOMPARE(form.Label1->pos(), QPoint(40, 16));
    // Equal minimum and maximum sizes make the window fixed, whichever size the font forced.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const int textWidth = form.Label1->fontMetrics().horizontalAdvance(question);
    QVERIFY2(form.Label1->width() >= textWidth, qPrintable(QString("%1 < %2").arg(form.Label1->width()).arg(textWidth)));
    // The label must end more than 30 px before the window's right edge, so the text never touches
    // the frame.
    QVERIFY(form.Label1->geometry().right() < form.width() - 30);
    if (designedSize) {
      QCOMPARE(form.size(), QSize(250, 95));
      QCOMPARE(form.Button1->geometry(), QRect(45, 54, 75, 25));
      QCOMPARE(form.Button2->geometry(), QRect(133, 54, 75, 25));
    }
    for (QPushButton* button : {form.Button1, form.Button2}) {
      QCOMPARE(button->size(), QSize(75, 25));
      QVERIFY(button->y() > form.Label1->geometry().bottom());
      QVERIFY(form.rect().contains(button->geometry()));
    }
    // Centred as designed: 45 px on the left, 42 on the right of 250, give or take a pixel.
    const int leftSpace = form.Button1->x();
    // For the designed layout Button2 spans x 133 to 207 (133 + 75 - 1), so the right space is 250
    // - 1 - 207 = 42, against 45 on the left: a difference of 3.
    const int rightSpace = form.width() - 1 - form.Button2->geometry().right();
    QVERIFY2(std::abs(leftSpace - rightSpace - 3) <= 1, qPrintable(QString("%1 %2").arg(leftSpace).arg(rightSpace)));
    QCOMPARE(form.Button1->text(), QStringLiteral("Да"));
    QCOMPARE(form.Button2->text(), QStringLiteral("Нет"));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The dialog's frame must sit within 4 px (x plus y) of the owner's frame centre.
    const QPoint offCentre = form.frameGeometry().center() - owner.frameGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QStringLiteral("off by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
  }

  void replaceDialogAnswers_data() {
    QTest::addColumn<int>("button");  // 1, 2, or 0 to close the window
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replace");
    // Each row checks both the boolean that ConfirmReplace returns and the result code the dialog
    // finishes with.
    QTest::newRow("Да") << 1 << int(TExistsFileForm::AnswerYes) << true;
    QTest::newRow("Нет") << 2 << int(TExistsFileForm::AnswerNo) << false;
    QTest::newRow("closed") << 0 << int(TExistsFileForm::NoAnswer) << false;
  }
  void replaceDialogAnswers() {
    QFETCH(int, button);
    QFETCH(int, answer);
    QFETCH(bool, replace);
    LibraryFixture library;
    const QString existing = PathIn(library, "there.txt");
    WriteFileAtomically(QFile::encodeName(existing).toStdString(), "x");
    int shownAnswer = -1;
    // Scheduled before ConfirmReplace, which blocks until the dialog closes.
    WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<TExistsFileForm*>(modal);
      QVERIFY(form);
      // finished carries the dialog's result code, so closing the window without a button is seen
      // as NoAnswer.
      connect(form, &QDialog::finished, [&](int result) { shownAnswer = result; });
      if (button == 1) QTest::mouseClick(form->Button1, Qt::LeftButton);
      if (button == 2) QTest::mouseClick(form->Button2, Qt::LeftButton);
      if (button == 0) form->close();
    });
    QCOMPARE(ConfirmReplace(nullptr, existing), replace);
    QCOMPARE(shownAnswer, answer);
    QVERIFY(ConfirmReplace(nullptr, PathIn(library, "not-there.txt")));  // no dialog: nothing to answer it
  }

  // The filter text alternates descriptions and patterns separated by '|'. The pattern field
  // "*.html; *.htm" becomes the bracketed part "(*.html *.htm)", so the order follows that field
  // and not the description's "(*.htm; *.html)".
  void filterTextBecomesNameFilters() {
    const QStringList filters = NameFiltersFromText(SaveTextDialogRequest().Filter);
    QCOMPARE(filters, QStringList({QStringLiteral("Текст в формате RTF (*.rtf)"),
                                   QStringLiteral("HTML-файл (*.html *.htm)"),
                                   QStringLiteral("Текстовый файл (*.txt)")}));
    QCOMPARE(PatternsOf(filters[1]), QStringList({"*.html", "*.htm"}));
  }

  // Only an extension the dialog offers counts as one: the points of initials and
  // abbreviations are part of the name.
  void extensionIsAddedUnlessAnOfferedOneWasTyped_data() {
    // A period counts as an extension's start only when what follows it is an offered extension;
    // "a.doc" gets ".rtf" on top, a period in a folder name is ignored, and a wildcard or missing
    // filter falls back to the default "rtf".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("result");
    const QStringList rtf{"*.rtf"};
    QTest::newRow("first filter") << "/d/Группа - Имя" << rtf << "/d/Группа - Имя.rtf";
    QTest::newRow("text filter") << "/d/a" << QStringList{"*.txt"} << "/d/a.txt";
    QTest::newRow("initial of the artist") << "/d/Ю. Антонов - Песня" << rtf << "/d/Ю. Антонов - Песня.rtf";
    QTest::newRow("two initials") << "/d/А. С. Пушкин - Зимний вечер" << QStringList{"*.txt"}
                                  << "/d/А. С. Пушкин - Зимний вечер.txt";
    QTest::newRow("initials at the end") << "/d/Романс - В. Высоцкий" << rtf << "/d/Романс - В. Высоцкий.rtf";
    QTest::newRow("abbreviated title") << "/d/Mr. Sandman" << rtf << "/d/Mr. Sandman.rtf";
    QTest::newRow("offered extension typed") << "/d/Ю. Антонов - Песня.txt" << rtf << "/d/Ю. Антонов - Песня.txt";
    QTest::newRow("offered extension in capitals") << "/d/a.HTM" << rtf << "/d/a.HTM";
    QTest::newRow("other extension typed") << "/d/a.doc" << rtf << "/d/a.doc.rtf";
    QTest::newRow("point in folder") << "/d.x/a" << rtf << "/d.x/a.rtf";
    QTest::newRow("wildcard filter") << "/d/a" << QStringList{"*.*"} << "/d/a.rtf";
    QTest::newRow("no filter") << "/d/a" << QStringList{} << "/d/a.rtf";
  }
  void extensionIsAddedUnlessAnOfferedOneWasTyped() {
    QFETCH(QString, typed);
    QFETCH(QStringList, patterns);
    QFETCH(QString, result);
    // Every pattern the dialog offers decides whether a typed extension counts, while the patterns
    // argument is the selected filter's and supplies the extension that gets added.
    const QStringList offered{"*.rtf", "*.html", "*.htm", "*.txt"};
    QCOMPARE(WithDefaultExtension(typed, patterns, offered, QStringLiteral("rtf")), result);
  }

  // An offered "*.*", or no offered list at all, lets any typed extension stand as it is.
  void anyExtensionCountsWhenTheDialogOffersAll() {
    QCOMPARE(WithDefaultExtension("/d/a.doc", {"*.rtf"}, {"*.rtf", "*.*"}, "rtf"), QStringLiteral("/d/a.doc"));
    QCOMPARE(WithDefaultExtension("/d/a.doc", {}, {}, "rtf"), QStringLiteral("/d/a.doc"));
  }

  // The first run keeps the first filter selected by default, so "Песня" gets ".rtf"; the second
  // selects the third filter, the text one, so "plain" gets ".txt".
  void fileDialogReturnsTheChosenPathWithTheFilterExtension() {
    LibraryFixture library;
    const QString folder = QString::fromStdString(library.Folder().string());
    const FileDialogRequest request = SaveTextDialogRequest();
    QString seenTitle;
    QStringList seenFilters;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      seenTitle = dialog->windowTitle();
      seenFilters = dialog->nameFilters();
      QCOMPARE(dialog->selectedNameFilter(), seenFilters.front());
      dialog->selectFile(folder + QStringLiteral("/Песня"));
      static_cast<QDialog*>(dialog)->accept();
    });
    QString name = QStringLiteral("Группа - Имя");
    // name goes in as the proposed name and comes back as the full chosen path.
    QVERIFY(ExecuteFileDialog(nullptr, request.DefaultExt, request.Filter, false, name, request.Title, folder));
    QCOMPARE(name, folder + QStringLiteral("/Песня.rtf"));
    QCOMPARE(seenTitle, request.Title);
    QCOMPARE(seenFilters.size(), 3);

    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      dialog->selectNameFilter(dialog->nameFilters()[2]);
      dialog->selectFile(folder + QStringLiteral("/plain"));
      static_cast<QDialog*>(dialog)->accept();
    });
    QVERIFY(ExecuteFileDialog(nullptr, request.DefaultExt, request.Filter, false, name, request.Title, folder));
    QCOMPARE(name, folder + QStringLiteral("/plain.txt"));
  }

  // The whole road of a name with initials: proposed, accepted as it is with the first
  // filter, written as RTF.
  void nameWithInitialsIsSavedAsProposed() {
    // The artist's initial puts a period into the proposed name, and it must not be read as an
    // extension.
    LibraryFixture library;
    AppState& state = library.State();
    state.AlbumInfo.Artist = Utf8ToCp1251("Ю. Антонов");
    const QString folder = QString::fromStdString(library.Folder().string());
    // Accepting without selecting a file keeps the proposed name already in the dialog.
    WhenModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      static_cast<QDialog*>(dialog)->accept();
    });
    const FileDialogRequest request = SaveTextDialogRequest();
    // The proposed name joins the artist and the track with " - ".
    QString name = FromCp1251(ProposedFileName(state.AlbumInfo.Artist, Names().Track));
    QCOMPARE(name, QStringLiteral("Ю. Антонов - Имя"));
    QVERIFY(ExecuteFileDialog(nullptr, request.DefaultExt, request.Filter, false, name, request.Title, folder));
    QCOMPARE(name, folder + QStringLiteral("/Ю. Антонов - Имя.rtf"));
  }

  void cancelledFileDialogLeavesTheNameAlone() {
    // Rejecting makes ExecuteFileDialog return false, and the name passed in stays as it was.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QString name = QStringLiteral("proposed");
    QVERIFY(!ExecuteFileDialog(nullptr, "rtf", SaveTextDialogRequest().Filter, false, name, "t", QDir::tempPath()));
    QCOMPARE(name, QStringLiteral("proposed"));
  }
};

}  // namespace zelvo

// QTEST_MAIN creates the QApplication that the widgets and dialogs need, then runs every private
// slot as a test.
QTEST_MAIN(zelvo::SaveActionTest)
#include "save_action_test.moc"
