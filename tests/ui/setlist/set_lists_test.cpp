// Set lists and the reading history as a keyboard user meets them in the main window and in
// the window "Подборки", on a small library and list files in a folder of the test's own.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "keyboard_walk.h"
#include "main_form_harness.h"
#include "platform/settings/settings_store.h"
#include "core/text/cp1251.h"
#include "support/file_bytes.h"
#include "ui/access/layout_free_access_keys.h"
#include "ui/app/set_lists_controller.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/print/songbook_form.h"
#include "ui/setlist/set_lists_form.h"

namespace zelvo::test {

class SetListsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ui::TakeAccessKeysInEitherLayout(*qApp); }
  void init();
  void cleanup();
  void CtrlDAndTheStarAddAndRemoveTheTextInView();
  void TheListsWindowIsUsedByTheKeyboardAndAListIsWalked();
  void BackForwardAndRecentTextsFollowWhatWasRead();
  void ListsAreMadeRenamedExportedImportedAndDeleted();

 private:
  TMainForm& Form() { return harness_->Form(); }
  ui::SetListsController& Lists() { return *Form().findChild<ui::SetListsController*>("SetLists"); }
  std::filesystem::path ListsFolder() const { return std::filesystem::path(data_->path().toStdString()) / "zelvo" / "lists"; }
  void Press(const char* keys) {
    QTest::keySequence(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : static_cast<QWidget*>(Form().ViewText),
                       QKeySequence(keys));
    QCoreApplication::processEvents();
  }
  void Read(const QString& artist, const QString& album, int row) {
    harness_->ChooseArtist(artist);
    harness_->ChooseAlbum(album);
    harness_->PickTrack(row);
    QCoreApplication::processEvents();
  }
  QString Shown() const { return harness_->Form().StatusTrack->text(); }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<MainFormHarness> harness_;
};

void SetListsTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  qputenv("XDG_DATA_HOME", data_->path().toUtf8());
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
  harness_->OpenShown();
  QVERIFY(ShowActive(&Form()));
  Form().ViewText->setFocus();
}

void SetListsTest::cleanup() {
  harness_.reset();
  data_.reset();
}

void SetListsTest::CtrlDAndTheStarAddAndRemoveTheTextInView() {
  QVERIFY(!Lists().StarBt->isEnabled());  // the library's page: no text to keep
  Read("Группа", "Первый", 1);
  QVERIFY(Lists().StarBt->isEnabled());
  QVERIFY(!Lists().StarBt->isChecked());
  Press("Ctrl+D");
  QVERIFY(Lists().StarBt->isChecked());
  Read("Solo", "Single", 0);
  QVERIFY(!Lists().StarBt->isChecked());
  Lists().StarBt->click();
  const std::filesystem::path file = ListsFolder() / "list-1.txt";
  QCOMPARE(QString::fromStdString(ReadFile(file)), QString("Избранное\nГруппа\\Первый\\01. Утро\nSolo\\Single\\One\n"));
  Read("Группа", "Первый", 1);
  QVERIFY(Lists().StarBt->isChecked());
  Press("Ctrl+D");
  QVERIFY(!Lists().StarBt->isChecked());
  QCOMPARE(QString::fromStdString(ReadFile(file)), QString("Избранное\nSolo\\Single\\One\n"));
  QCOMPARE(SpokenName(Lists().StarBt), QString("Избранное"));
}

void SetListsTest::TheListsWindowIsUsedByTheKeyboardAndAListIsWalked() {
  std::filesystem::create_directories(ListsFolder());
  // Written by hand: a text the library lacks, one in other letter case, one twice.
  WriteFile(ListsFolder() / "evening.txt",
            "Вечер\nГруппа\\Первый\\03. Ночь\nГруппа\\Нет такого\\Пропавший\nsolo\\SINGLE\\one\n"
            "Группа\\Первый\\01. Утро\n");
  QStringList rows;
  QString missingColour;
  Lists().Host().Ask = [](const QString&, const QString&) { return true; };
  QString book;
  harness_->SetModalScript([&](QDialog& dialog) {
    if (auto* songbook = qobject_cast<TSongbookForm*>(&dialog)) {
      book = songbook->BookLabel->text();
      return;
    }
    auto* window = qobject_cast<ui::TSetListsForm*>(&dialog);
    QVERIFY(window != nullptr);
    QVERIFY(ShowActive(window));
    QCOMPARE(UnnamedControls(window), QStringList());
    // The lists: "Избранное" first; Down chooses "Вечер"; Enter goes on to its texts.
    window->Lists->setFocus();
    QCOMPARE(window->Lists->item(0)->text(), QString("Избранное (0)"));
    QTest::keyClick(window->Lists, Qt::Key_Down);
    QTest::keyClick(window->Lists, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window->Texts);
    const QAbstractItemModel* model = window->Texts->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(1, 0).data().toString(), QString("Пропавший — нет в библиотеке"));
    QVERIFY(model->index(1, 0).data(Qt::ForegroundRole).isValid());  // greyed
    QCOMPARE(model->index(0, 2).data().toString(), QString("Первый"));
    // The songbook of the list: its texts the library holds, in the list's order.
    window->SongbookBt->click();
    QCOMPARE(book, QString("Песенник: Вечер (текстов: 3)"));
    // The last text moved up twice, the one at the top removed, and the file follows.
    QTest::keyClick(window->Texts, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window->Texts, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(window->Texts, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(window->Texts, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window->Texts, Qt::Key_Delete);
    // Dragged: the last text dropped above the first, then the first dropped below the last.
    const auto drag = [&](int from, int to) {
      std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, 0)}));
      const_cast<QAbstractItemModel*>(model)->dropMimeData(data.get(), Qt::MoveAction, to, 0, {});
    };
    drag(2, 0);
    QCOMPARE(model->index(0, 0).data().toString(), QString("one"));
    drag(0, 3);
    QTest::keyClick(window->Texts, Qt::Key_Home, Qt::ControlModifier);
    for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
    // The missing text is not opened; the one after it is.
    QTest::keyClick(window->Texts, Qt::Key_Down);
    QTest::keyClick(window->Texts, Qt::Key_Return);
    QVERIFY(window->isVisible());
    QTest::keyClick(window->Texts, Qt::Key_Down);
    QTest::keyClick(window->Texts, Qt::Key_Return);
    QVERIFY(!window->isVisible());
  });
  Lists().ListsWindow_Menu->trigger();
  QCOMPARE(rows, QStringList({"01. Утро", "Пропавший — нет в библиотеке", "one"}));
  QCOMPARE(QString::fromStdString(ReadFile(ListsFolder() / "evening.txt")),
           QString("Вечер\nГруппа\\Первый\\01. Утро\nГруппа\\Нет такого\\Пропавший\nsolo\\SINGLE\\one\n"));
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{1});  // "нет в библиотеке" for the missing one
  QCoreApplication::processEvents();
  QVERIFY2(Shown().endsWith("One"), qPrintable(Shown()));
  QCOMPARE(Lists().StatusWalk->text(), QString("Подборка «Вечер»: 3 из 3"));

  // Walking back passes over the missing text; the keys are those of the next and previous text.
  Form().ViewText->setFocus();
  Press("Ctrl+PgUp");
  QVERIFY2(Shown().endsWith("01. Утро"), qPrintable(Shown()));
  QCOMPARE(Lists().StatusWalk->text(), QString("Подборка «Вечер»: 1 из 3"));
  Press("Ctrl+PgUp");  // the first: it stays
  QVERIFY(Shown().endsWith("01. Утро"));
  Press("Ctrl+PgDown");
  QVERIFY(Shown().endsWith("One"));
  // A text chosen in the album's list ends the walk; the keys walk the album again.
  Read("Группа", "Первый", 2);
  QVERIFY(Lists().StatusWalk->isHidden());
  Press("Ctrl+PgDown");
  QVERIFY2(Shown().endsWith("03. Ночь"), qPrintable(Shown()));
}

void SetListsTest::BackForwardAndRecentTextsFollowWhatWasRead() {
  Read("Группа", "Первый", 1);
  Read("Группа", "Первый", 2);
  Read("Solo", "Single", 0);
  Press("Alt+Left");
  QVERIFY2(Shown().endsWith("02. Вечер"), qPrintable(Shown()));
  Press("Alt+Left");
  QVERIFY(Shown().endsWith("01. Утро"));
  Press("Alt+Right");
  QVERIFY(Shown().endsWith("02. Вечер"));
  Press("Alt+Right");
  QVERIFY(Shown().endsWith("One"));
  QVERIFY(!Lists().Forward_Menu->isEnabled());
  // The mouse's side buttons, over the text.
  QTest::mouseClick(Form().ViewText->viewport(), Qt::BackButton);
  QCoreApplication::processEvents();
  QVERIFY(Shown().endsWith("02. Вечер"));
  QTest::mouseClick(Form().ViewText->viewport(), Qt::ForwardButton);
  QCoreApplication::processEvents();
  QVERIFY(Shown().endsWith("One"));

  Form().close();
  QVERIFY(ReadSettingStr(harness_->Settings(), ui::kRecentTextsKey, "1") == "Solo\\Single\\One");
  harness_->OpenShown();
  Lists().Recent_Menu->popup({0, 0});
  QStringList recent;
  for (const QAction* action : Lists().Recent_Menu->actions()) recent << action->text();
  Lists().Recent_Menu->hide();
  QCOMPARE(recent, QStringList({"&а  One — Solo (Single)", "&б  02. Вечер — Группа (Первый)",
                                "&в  01. Утро — Группа (Первый)"}));
  Lists().Recent_Menu->actions()[1]->trigger();
  QCoreApplication::processEvents();
  QVERIFY(Shown().endsWith("02. Вечер"));
}

// The window alone, on a store of its own: every answer given the way the user gives it.
void SetListsTest::ListsAreMadeRenamedExportedImportedAndDeleted() {
  setlist::SetListStore store(ListsFolder(), Utf8ToCp1251("Избранное"));
  QVERIFY(store.Load().empty());
  QStringList errors;
  QStringList names{"Вечер", "Вечер", "Концерт", "日本"};
  QString exported = QString::fromStdString((ListsFolder().parent_path() / "shared.txt").string());
  ui::SetListsHost host;
  host.ShowError = [&](const QString& text) { errors << text; };
  host.AskName = [&](const QString&, const QString&, const QString&) -> std::optional<QString> {
    return names.takeFirst();
  };
  host.Ask = [](const QString&, const QString&) { return true; };
  host.ChooseExportFile = [&](const QString& proposed) {
    return proposed == "Концерт.txt" ? exported : QString();
  };
  host.ChooseImportFile = [&] { return exported; };
  host.ReasonText = [](int error) { return std::to_string(error); };
  ui::TSetListsForm window(store, host, {});
  QVERIFY(ShowActive(&window));
  const auto shown = [&window] {
    QStringList rows;
    for (int row = 0; row < window.Lists->count(); ++row) rows << window.Lists->item(row)->text();
    return rows;
  };
  QTest::keyClick(window.focusWidget(), Qt::Key_Y, Qt::AltModifier);  // "&Новая...": "н" is on Y
  QTRY_COMPARE(shown(), QStringList({"Избранное (0)", "Вечер (0)"}));
  QTest::keyClick(window.NewBt, Qt::Key_Space);  // the same name again
  QTRY_COMPARE(errors, QStringList("Подборка «Вечер» уже есть."));
  window.Lists->setFocus();
  QTest::keyClick(window.Lists, Qt::Key_F2);              // "Вечер" renamed "Концерт"
  QTest::keyClick(window.Lists, Qt::Key_F2);              // not in windows-1251: refused
  QCOMPARE(errors.size(), 2);
  QCOMPARE(shown(), QStringList({"Избранное (0)", "Концерт (0)"}));
  WriteFile(store.Lists()[1].File, "Концерт\nГруппа\\Первый\\01. Утро\n");
  QCOMPARE(store.Replace(1, {Utf8ToCp1251("Концерт"), {}}).value().Kind, setlist::StoreFailureKind::ChangedOutside);
  window.ExportBt->click();
  QCOMPARE(QString::fromStdString(ReadFile(exported.toStdString())), QString("Концерт\nГруппа\\Первый\\01. Утро\n"));
  // An import keeps the readable lines and names the others; the file stays as it was.
  WriteFile(exported.toStdString(), "Концерт\nГруппа\\Первый\\01. Утро\nчто-то не то\n");
  window.ImportBt->click();
  QCOMPARE(shown(), QStringList({"Избранное (0)", "Концерт (1)", "Концерт (2) (1)"}));
  QVERIFY2(errors.last().contains("строка 3: строка не вида «Исполнитель\\Альбом\\Текст»"), qPrintable(errors.last()));
  QCOMPARE(window.Lists->currentRow(), 2);
  QTest::keyClick(window.Lists, Qt::Key_Delete);
  QCOMPARE(shown(), QStringList({"Избранное (0)", "Концерт (1)"}));
  window.Lists->setCurrentRow(0);
  QVERIFY(!window.DeleteBt->isEnabled());  // the favourites stay
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::SetListsTest)
#include "set_lists_test.moc"
