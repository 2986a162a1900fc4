// The program's message dialog: title, text with its line breaks, icon of the kind, one OK.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ui/app/message_dialog.h"

using zelvo::MessageKind;

class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTitleTextIconAndOneButton_data();
  void ShowsTitleTextIconAndOneButton();
};

void MessageDialogTest::ShowsTitleTextIconAndOneButton_data() {
  QTest::addColumn<MessageKind>("kind");
  QTest::addColumn<int>("icon");
  QTest::newRow("error") << MessageKind::Error << static_cast<int>(QMessageBox::Critical);
  QTest::newRow("information") << MessageKind::Information << static_cast<int>(QMessageBox::Information);
}

void MessageDialogTest::ShowsTitleTextIconAndOneButton() {
  QFETCH(MessageKind, kind);
  QFETCH(int, icon);
  QString title;
  QString text;
  int shownIcon = -1;
  int buttons = 0;
  // Reads the dialog once it runs, then answers it as the user would.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    title = box->windowTitle();
    text = box->text();
    shownIcon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  zelvo::QtMessageDialog().ShowMessageDialog("Ошибка!", "Первая строка\r\nВторая строка", kind);
  QCOMPARE(title, QString("Ошибка!"));
  QCOMPARE(text, QString("Первая строка\nВторая строка"));
  QCOMPARE(shownIcon, icon);
  QCOMPARE(buttons, 1);
}

QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
