// The hidden-artist window on its own: restoring names, the window's result however it is
// closed, and the hidden list saved at each restore.
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"
#include "support/file_bytes.h"
#include "ui/windows/hidden_form.h"

namespace {

// Drives THiddenForm on its own, with a fresh AppState and a SettingsStore rooted in a temporary
// folder. Each row selects some listed names, clicks Button1 to restore them, then closes the
// window in one of the three ways Closing names. The test then checks the list model, the state's
// hidden list, the hiddenlist.txt file and the window's result. NoDialogs records message texts
// instead of showing them, so the test can also require that no message was shown.
enum class Closing { Button2, CloseBox, Escape };

class NoDialogs final : public zelvo::MessageDialog {
 public:
  void ShowMessageDialog(std::string_view, std::string_view text, zelvo::MessageKind) override {
    // Only the text is kept; the title and the kind are dropped.
    Shown.push_back(std::string(text));
  }
  std::vector<std::string> Shown;
};

}  // namespace

Q_DECLARE_METATYPE(Closing)

class HiddenFormTest : public QObject {
  Q_OBJECT

 private slots:
  void RestoresSelectedNamesAndReportsIt_data();
  void RestoresSelectedNamesAndReportsIt();
};

void HiddenFormTest::RestoresSelectedNamesAndReportsIt_data() {
  QTest::addColumn<QStringList>("hidden");
  QTest::addColumn<QList<int>>("selected");
  QTest::addColumn<Closing>("closing");
  QTest::addColumn<QStringList>("remaining");
  QTest::addColumn<int>("result");
  QTest::addColumn<bool>("restoreEnabled");

  // In the hidden list's order, the same in every locale.
  const QStringList three{"Ария", "Бумбокс", "ёжик"};
  // With nothing hidden, Button1 is disabled from the start, so the click restores nothing and the
  // result is Rejected.
  QTest::newRow("nothing hidden") << QStringList{} << QList<int>{} << Closing::Button2 << QStringList{}
                                  << int(QDialog::Rejected) << false;
  QTest::newRow("two of three, closed by the button")
      << three << QList<int>{0, 2} << Closing::Button2 << QStringList{"Бумбокс"} << int(QDialog::Accepted) << true;
  // The selection order does not matter: {2, 0} restores the same names as {0, 2} and leaves the
  // same order.
  QTest::newRow("two of three, closed by the close box")
      << three << QList<int>{2, 0} << Closing::CloseBox << QStringList{"Бумбокс"} << int(QDialog::Accepted) << true;
  // A restore with nothing selected leaves every name, keeps the result Rejected and never creates
  // the file.
  QTest::newRow("restore with nothing selected")
      << three << QList<int>{} << Closing::CloseBox << three << int(QDialog::Rejected) << true;
  // Restoring the last name disables Button1. Escape still gives Accepted because a restore took
  // place.
  QTest::newRow("the last name, closed by Escape")
      << QStringList{"Ария"} << QList<int>{0} << Closing::Escape << QStringList{} << int(QDialog::Accepted) << false;
}

void HiddenFormTest::RestoresSelectedNamesAndReportsIt() {
  QFETCH(QStringList, hidden);
  QFETCH(QList<int>, selected);
  QFETCH(Closing, closing);
  QFETCH(QStringList, remaining);
  QFETCH(int, result);
  QFETCH(bool, restoreEnabled);

  QTemporaryDir folder;
  const std::filesystem::path root = folder.path().toStdString();
  zelvo::SettingsStore settings(zelvo::SettingsLocation{root / "config", root});
  NoDialogs dialogs;
  zelvo::AppState state;
  for (const QString& name : hidden) state.HiddenArtists.Add(zelvo::Utf8ToCp1251(name.toStdString()));

  zelvo::THiddenForm form(state, settings, dialogs, nullptr);
  QCOMPARE(form.windowTitle(), QString("Скрытые исполнители"));
  QCOMPARE(form.RemovedItems->stringList(), hidden);
  QCOMPARE(form.Button1->isEnabled(), !hidden.isEmpty());
  form.show();
  for (const int row : selected) {
    // Rows are selected through the selection model rather than by mouse clicks.
    form.RemovedList->selectionModel()->select(form.RemovedItems->index(row), QItemSelectionModel::Select);
  }
  form.Button1->click();

  QCOMPARE(form.RemovedItems->stringList(), remaining);
  QCOMPARE(form.Button1->isEnabled(), restoreEnabled);
  QStringList held;
  for (const std::string& name : state.HiddenArtists.Items()) held << QString::fromStdString(zelvo::Cp1251ToUtf8(name));
  QCOMPARE(held, remaining);
  // Every restore reaches the file at once.
  const std::filesystem::path file = root / "config" / "hiddenlist.txt";
  if (selected.isEmpty()) {
    // With no selection nothing is restored, so the file must not exist at all.
    QVERIFY(!std::filesystem::exists(file));
  } else {
    std::string expected;
    // Otherwise the file holds the remaining names in CP1251, each ended by CRLF; an empty
    // remaining list means an empty file.
    for (const QString& name : remaining) expected += zelvo::Utf8ToCp1251(name.toStdString()) + "\r\n";
    QCOMPARE(zelvo::test::ReadFile(file), expected);
  }

  switch (closing) {
    case Closing::Button2:
      form.Button2->click();
      break;
    case Closing::CloseBox:
      form.close();
      break;
    case Closing::Escape:
      QTest::keyClick(&form, Qt::Key_Escape);
      break;
  }
  // Whichever way the window is closed, it ends hidden, and its result depends on whether any name
  // was restored.
  QVERIFY(form.isHidden());
  QCOMPARE(form.result(), result);
  QVERIFY(dialogs.Shown.empty());
}

QTEST_MAIN(HiddenFormTest)
#include "hidden_form_test.moc"
