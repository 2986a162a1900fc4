// The cover viewer on a real archive file: loading the large cover, saving it through
// scripted dialogs, and dragging the window by the picture.
#include <QtTest>

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "support/archive_bytes.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/windows/view_image_form.h"

using namespace zelvo;

namespace {

// Answers the dialogs from a script and records what they were asked.
class ScriptedDialogs : public SaveDialogs {
 public:
  // An empty value makes ChooseSavePath answer as if the user cancelled.
  std::optional<QString> ChosenPath;
  // Consulted only when the chosen file already exists; a new path is always accepted.
  bool ReplaceAnswer = true;
  QString AskedTitle, AskedFilter, ProposedName, ConfirmedPath;
  // Counts calls to ChooseSavePath, so tests can tell whether the save dialog was reached at all.
  int SaveDialogs = 0;
  QStringList Errors;

  // Records what the viewer asked for and what name it proposed, then either cancels or overwrites
  // fileName with the scripted path.
  bool ChooseSavePath(const FileDialogRequest& request, QString& fileName) override {
    ++SaveDialogs;
    AskedTitle = request.Title;
    AskedFilter = request.Filter;
    ProposedName = fileName;
    if (!ChosenPath) return false;
    fileName = *ChosenPath;
    return true;
  }
  // Records the last path asked about; tests use it to see the final name after the viewer
  // adjusted the extension.
  bool ConfirmReplace(const QString& path) override {
    ConfirmedPath = path;
    return !QFileInfo::exists(path) || ReplaceAnswer;
  }
  void ShowError(const QString& text) override { Errors << text; }
};

QByteArray JpegBytes(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(40, 90, 160));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 75);
  // A comment-free trailer after the end marker: a re-encoded copy would lose it.
  return bytes + QByteArray("stored-bytes-marker");
}

// An unreadable or missing file gives an empty array, so a comparison fails cleanly.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// init() rebuilds the directory, state and dialogs before every test, so counters and files never
// leak between tests.
class ViewImageFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<AppState> state_;
  // Held in an optional so init() can emplace a fresh one, resetting every recorded answer and
  // counter.
  std::optional<ScriptedDialogs> dialogs_;
  QByteArray cover_;

  QString InDir(const QString& name) const { return dir_->filePath(name); }

  // The cover goes under Images/Big with the name t.jpg that init() puts in AlbumInfo.Image;
  // without it the library holds only the list entry.
  void OpenLibrary(bool withCover) {
    cover_ = JpegBytes(QSize(160, 120));
    std::vector<test::ArchiveEntry> entries{{"Text/A/T/list", "1. x"}};
    if (withCover) entries.push_back({"Images/Big/t.jpg", cover_.toStdString()});
    test::WriteArchive(InDir("zelvo.dat").toStdString(), entries);
    QVERIFY(state_->PakFile.OpenArchive(InDir("zelvo.dat").toStdString(), OpenMode::ReadOnly));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<AppState>();
    dialogs_.emplace();
    state_->AlbumInfo.Artist = "A";
    // The colon matters: in the proposed file name "Т: 2" becomes "Т- 2".
    state_->AlbumInfo.Album = Utf8ToCp1251("Т: 2");
    state_->AlbumInfo.Year = "1999";
    state_->AlbumInfo.Image = "t.jpg";
    // Pointing the temporary image into the test directory lets tests check that the viewer
    // removes it and that nothing else is left behind.
    state_->TempImageFile = InDir("zelvo_2.1.jpg").toStdString();
  }

  void OpensAtThePicturesSizeAndRemovesTheTemporaryFile() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    QVERIFY(viewer.CoverLoaded());
    QVERIFY(viewer.SaveImgMenu->isEnabled());
    // The window takes the 160x120 size of the encoded cover.
    QCOMPARE(viewer.size(), QSize(160, 120));
    QCOMPARE(viewer.windowTitle(), QString("Обложка (A - Т: 2)"));
    QVERIFY(!QFile::exists(InDir("zelvo_2.1.jpg")));
  }

  void TheMenuKeyOpensThePicturesMenu() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(QApplication::focusWidget(), viewer.Image);
    // The desktop's platform turns the menu key into a context menu event for the focused widget.
    const QPoint centre = viewer.Image->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre, viewer.Image->mapToGlobal(centre));
    QApplication::sendEvent(QApplication::focusWidget(), &menuKey);
    QTRY_VERIFY(viewer.PopupMenu->isVisible());
    // Opened by the keyboard, the menu has its first item selected for Enter.
    QCOMPARE(viewer.PopupMenu->activeAction(), viewer.SaveImgMenu);
    viewer.PopupMenu->hide();
  }
  // Both the double click and the menu item do nothing without a cover, so the save dialog is
  // never reached.
  void WithoutACoverNothingCanBeSaved() {
    OpenLibrary(false);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    QVERIFY(!viewer.CoverLoaded());
    QVERIFY(!viewer.SaveImgMenu->isEnabled());
    viewer.ImageDblClick();
    viewer.SaveImgMenuClick();
    QCOMPARE(dialogs_->SaveDialogs, 0);
  }

  // Rows trace the extension rule: "x.JPG" is written as "x.jpg", "x" gets ".jpg" added, and
  // "x.jpeg" becomes "x.jpeg.jpg".
  void SavesTheStoredBytesUnchanged_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("capital JPG") << "x.JPG" << "x.jpg";
    QTest::newRow("no extension") << "x" << "x.jpg";
    QTest::newRow("jpeg") << "x.jpeg" << "x.jpeg.jpg";
  }
  void SavesTheStoredBytesUnchanged() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    dialogs_->ChosenPath = InDir(typed);
    viewer.SaveImgMenuClick();
    QCOMPARE(dialogs_->ProposedName, QString("A - Т- 2 (1999)"));
    QCOMPARE(dialogs_->AskedTitle, QString("Сохранить обложку..."));
    QCOMPARE(dialogs_->AskedFilter, QString("Картинка в формате JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg"));
    QCOMPARE(dialogs_->ConfirmedPath, InDir(written));
    // Equality includes the trailer added by JpegBytes, proving the stored bytes were copied
    // rather than re-encoded.
    QCOMPARE(ReadFile(InDir(written)), cover_);
    QVERIFY(dialogs_->Errors.isEmpty());
  }

  // The first save is refused by ConfirmReplace and leaves the file; the second, with
  // ReplaceAnswer true, overwrites it with the cover.
  void AnsweringNoKeepsTheOldFile() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    QFile old(InDir("x.jpg"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    dialogs_->ChosenPath = InDir("x.jpg");
    dialogs_->ReplaceAnswer = false;
    viewer.SaveImgMenuClick();
    QCOMPARE(ReadFile(InDir("x.jpg")), QByteArray("old picture"));
    dialogs_->ReplaceAnswer = true;
    viewer.SaveImgMenuClick();
    QCOMPARE(ReadFile(InDir("x.jpg")), cover_);
  }

  // With ChosenPath unset the dialog cancels, ConfirmReplace is never called, and only the archive
  // remains in the directory.
  void CancellingWritesNothing() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    viewer.SaveImgMenuClick();
    QCOMPARE(dialogs_->SaveDialogs, 1);
    QVERIFY(dialogs_->ConfirmedPath.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"zelvo.dat"});
  }

  // The folder does not exist, so the write of "missing-folder/x.jpg" fails; exactly one error is
  // shown, starting with the fixed prefix.
  void AFailedSaveIsReported() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    dialogs_->ChosenPath = InDir("missing-folder/x");
    viewer.SaveImgMenuClick();
    QCOMPARE(dialogs_->Errors.size(), 1);
    QVERIFY2(dialogs_->Errors[0].startsWith(QStringLiteral("Не удалось сохранить обложку: ")),
             qPrintable(dialogs_->Errors[0]));
    QVERIFY(!QFile::exists(InDir("missing-folder/x.jpg")));
  }

  // The grabbed point stays under the mouse; within 10 pixels of an edge the window lands
  // on the edge, at 11 it stays where it was dragged.
  void DraggingFollowsTheMouseAndSnaps() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QRect area = viewer.screen()->availableGeometry();
    const QPoint start = area.topLeft() + QPoint(200, 150);
    viewer.move(start);
    QCOMPARE(viewer.pos(), start);

    const QPoint grab(50, 40);
    viewer.ImageMouseDown(Qt::LeftButton, grab);
    viewer.ImageMouseMove(grab + QPoint(30, 20));
    QCOMPARE(viewer.pos(), start + QPoint(30, 20));

    // Left edge: the window's left would be 11, then 10 pixels from the area's left.
    viewer.ImageMouseMove(grab + QPoint(area.left() + 11 - viewer.x(), 0));
    QCOMPARE(viewer.x(), area.left() + 11);
    // One more pixel left puts the window 10 pixels from the edge, so it snaps onto area.left().
    viewer.ImageMouseMove(grab + QPoint(-1, 0));
    QCOMPARE(viewer.x(), area.left());
    // Top edge the same way.
    viewer.ImageMouseMove(grab + QPoint(0, area.top() + 11 - viewer.y()));
    QCOMPARE(viewer.y(), area.top() + 11);
    viewer.ImageMouseMove(grab + QPoint(0, -1));
    QCOMPARE(viewer.y(), area.top());
    viewer.ImageMouseUp();
    // After the release, moves no longer drag, so the window keeps its snapped corner.
    viewer.ImageMouseMove(grab + QPoint(40, 40));
    QCOMPARE(viewer.pos(), area.topLeft());
  }

  // The press the system reports with a double click must not start a drag after the save
  // dialog; the next real press does.
  void AfterADoubleClickTheWindowWaitsForTheNextPress() {
    OpenLibrary(true);
    TViewImageForm viewer(*state_, nullptr, &*dialogs_);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QPoint start = viewer.screen()->availableGeometry().topLeft() + QPoint(200, 150);
    viewer.move(start);
    const QPoint at(30, 30);

    // The press and release that precede a double click, as the system reports them.
    viewer.ImageMouseDown(Qt::LeftButton, at);
    viewer.ImageMouseUp();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewer.Image->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    // The double click opens the save dialog, which cancels because ChosenPath is unset.
    QApplication::sendEvent(viewer.Image, &doubleClick);
    QCOMPARE(dialogs_->SaveDialogs, 1);
    QVERIFY(!viewer.Dragging());
    viewer.ImageMouseMove(at + QPoint(25, 25));
    QCOMPARE(viewer.pos(), start);

    // Releasing ends the press left over from the double click; only the fresh press that follows
    // starts a drag.
    viewer.ImageMouseUp();
    viewer.ImageMouseDown(Qt::LeftButton, at);
    viewer.ImageMouseMove(at + QPoint(25, 25));
    QCOMPARE(viewer.pos(), start + QPoint(25, 25));
  }
};

QTEST_MAIN(ViewImageFormTest)
#include "view_image_form_test.moc"
