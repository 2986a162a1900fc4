// The program's message dialog: title, text with its line breaks, icon of the kind, one
// "ОК" in Russian letters, and room for the title however short the text.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ui/app/message_dialog.h"
#include "ui/look/caption_room.h"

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
  QTest::addColumn<QString>("shownTitle");
  QTest::addColumn<QString>("shownText");
  // The line breaks are sent as "\r\n", but the box is expected to show them as plain "\n". The
  // icon is kept as an int so it can be compared with the int read from box->icon().
  QTest::newRow("error") << MessageKind::Error << static_cast<int>(QMessageBox::Critical) << "Ошибка!"
                         << "Первая строка\r\nВторая строка";
  // The text "1\r\n2" is far narrower than its title, so the box's width here can only come from
  // the room the caption needs.
  QTest::newRow("information, text shorter than the title")
      << MessageKind::Information << static_cast<int>(QMessageBox::Information) << "Статистика" << "1\r\n2";
}

void MessageDialogTest::ShowsTitleTextIconAndOneButton() {
  QFETCH(MessageKind, kind);
  QFETCH(int, icon);
  QFETCH(QString, shownTitle);
  QFETCH(QString, shownText);
  QString title;
  QString text;
  // -1 and the zeros stand for "not read yet": if the timer never reads the box, the comparisons
  // below fail on these values.
  int shownIcon = -1;
  int buttons = 0;
  QString buttonText;
  int width = 0;
  int captionRoom = 0;
  // Reads the dialog once it runs, then answers it as the user would.
  QTimer::singleShot(0, [&] {
    // ShowMessageDialog runs the box modally, so this zero-delay timer fires inside the box's own
    // event loop, while the box is the active modal widget.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    title = box->windowTitle();
    text = box->text();
    shownIcon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    buttonText = box->button(QMessageBox::Ok)->text();
    width = box->width();
    captionRoom = zelvo::CaptionRoom(*box);
    // Everything is read before this click, because clicking OK ends the dialog and lets
    // ShowMessageDialog return.
    box->button(QMessageBox::Ok)->click();
  });
  zelvo::QtMessageDialog().ShowMessageDialog(shownTitle.toStdString(), shownText.toStdString(), kind);
  QCOMPARE(title, shownTitle);
  QCOMPARE(text, QString(shownText).replace("\r\n", "\n"));
  QCOMPARE(shownIcon, icon);
  QCOMPARE(buttons, 1);
  QCOMPARE(buttonText, QString("ОК"));
  // On failure the message gives both widths, for example "180 < 240".
  QVERIFY2(width >= captionRoom, qPrintable(QString("%1 < %2").arg(width).arg(captionRoom)));
}

QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
