// The announcement window in its two forms: texts, the short form without a description,
// and the link to the web site.
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/text/cp1251.h"
#include "ui/windows/link_label.h"
#include "ui/online/new_version_form.h"

namespace zelvo::test {

class NewVersionFormTest : public QObject {
  Q_OBJECT
 private slots:
  void ShowsTheItemInItsForm_data();
  void ShowsTheItemInItsForm();
  void LinkChangesColourUnderTheMouseAndOpensTheSite();
  void NamesFromTheSiteStayPlainTextAndLongOnesEndAtAWord();
  void LongNamesKeepTheirBeginningInView_data();
  void LongNamesKeepTheirBeginningInView();
  void EnterClosesTheWindow();
};

void NewVersionFormTest::ShowsTheItemInItsForm_data() {
  QTest::addColumn<bool>("isUpdate");
  QTest::addColumn<QString>("info");
  QTest::addColumn<QStringList>("texts");  // caption, group, lbl1, lbl2, lbl3, lbl4
  QTest::addColumn<QSize>("clientSize");
  QTest::addColumn<int>("groupHeight");
  QTest::addColumn<int>("closeTop");

  // For a version the name line puts the program name and "v" before the name. An update shows the
  // bare "2.2".
  const QStringList version{"Новая версия!", "Новая версия:", "Доступна новая версия программы:", "Зельво v2.2",
                            "Скачать новую версию можно с сайта:", "http://site.example"};
  const QStringList update{"Новое обновление!", "Новое обновление:", "Доступно новое обновление:", "2.2",
                           "Скачать обновление можно с сайта:", "http://site.example"};
  // Without a description the memo is hidden and the window, the group and the close button all
  // move up by 104 pixels: 239-135, 193-89 and 207-103.
  QTest::newRow("version with description") << false << "Что нового:\r\nвсё." << version << QSize(225, 239) << 193 << 207;
  QTest::newRow("version, short form") << false << "" << version << QSize(225, 135) << 89 << 103;
  QTest::newRow("update with description") << true << "Новые тексты" << update << QSize(225, 239) << 193 << 207;
  QTest::newRow("update, short form") << true << "" << update << QSize(225, 135) << 89 << 103;
}

void NewVersionFormTest::ShowsTheItemInItsForm() {
  QFETCH(bool, isUpdate);
  QFETCH(QString, info);
  QFETCH(QStringList, texts);
  QFETCH(QSize, clientSize);
  QFETCH(int, groupHeight);
  QFETCH(int, closeTop);
  // The description is handed over in CP1251. The memo must show it decoded, with each CRLF turned
  // into LF.
  const NewItemTP item{isUpdate, "2.2", Utf8ToCp1251(info.toStdString())};
  TNewVersionF window(item, "http://site.example", nullptr);
  QCOMPARE((QStringList{window.windowTitle(), window.GroupBox->title(), window.lbl1->text(), window.lbl2->text(),
                        window.lbl3->text(), window.lbl4->text()}),
           texts);
  QVERIFY(window.lbl2->font().bold());
  // The memo is hidden exactly when the description is empty; that is the short form.
  QCOMPARE(window.InfoTextMemo->isHidden(), info.isEmpty());
  QCOMPARE(window.InfoTextMemo->toPlainText(), QString(info).replace("\r\n", "\n"));
  QVERIFY(window.InfoTextMemo->isReadOnly());
  // The designed size, wider only as far as the fixed texts need with this font.
  QCOMPARE(window.height(), clientSize.height());
  // The width may grow past the designed 225 pixels but never shrink below it.
  QVERIFY(window.width() >= clientSize.width());
  // At whatever width the window took, the group stays 16 pixels narrower than it.
  QCOMPARE(window.GroupBox->width(), window.width() - 16);
  // lbl1 and lbl3 hold the fixed texts. Each must fit its own width without being clipped.
  for (const QLabel* label : {window.lbl1, window.lbl3}) {
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
  }
  // The group's title and the caption fit with the room their frames take beside them.
  QVERIFY(window.GroupBox->fontMetrics().horizontalAdvance(window.GroupBox->title()) + 20 <= window.GroupBox->width());
  // The caption is measured in bold.
  QFont caption = window.font();
  caption.setBold(true);
  QVERIFY(QFontMetrics(caption).horizontalAdvance(window.windowTitle()) + 150 <= window.width());
  QCOMPARE(window.GroupBox->height(), groupHeight);
  QCOMPARE(window.CloseBt->y(), closeTop);
  QCOMPARE(window.CloseBt->text(), QString("Закрыть"));
}

void NewVersionFormTest::LinkChangesColourUnderTheMouseAndOpensTheSite() {
  std::vector<std::string> opened;
  // The last argument takes the place of opening the site, so the test records the target instead
  // of handing it on.
  TNewVersionF window({false, "2.2", ""}, "http://site.example", nullptr,
                      [&opened](const std::string& target) { opened.push_back(target); });
  window.show();
  LinkLabel* link = window.lbl4;
  QVERIFY(link->font().underline());
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  // At rest the link is dark blue 0x93. Hovering makes it full blue 0xFF, and a Leave brings back
  // 0x93.
  QCOMPARE(link->TextColour(), QColor(0, 0, 0x93));
  QTest::mouseMove(link, link->rect().center());
  QCOMPARE(link->TextColour(), QColor(0, 0, 0xFF));
  QEvent leave(QEvent::Leave);
  // The Leave event is sent straight to the label, so it alone has to restore the resting colour.
  QApplication::sendEvent(link, &leave);
  QCOMPARE(link->TextColour(), QColor(0, 0, 0x93));
  QTest::mouseClick(link, Qt::LeftButton);
  QCOMPARE(opened, std::vector<std::string>{"http://site.example"});
}

void NewVersionFormTest::NamesFromTheSiteStayPlainTextAndLongOnesEndAtAWord() {
  const std::string markup = "<b>2.2</b>";
  // The label is set to PlainText, so the tags in "<b>2.2</b>" appear as characters and are never
  // rendered.
  TNewVersionF plain({true, markup, ""}, "http://site.example", nullptr);
  QCOMPARE(plain.lbl2->textFormat(), Qt::PlainText);
  QCOMPARE(plain.lbl2->text(), QString::fromStdString(markup));

  const QString longName = "Большое весеннее обновление библиотеки текстов с новыми альбомами";
  TNewVersionF elided({true, Utf8ToCp1251(longName.toStdString()), ""}, "http://site.example", nullptr);
  const QString shown = elided.lbl2->text();
  // U+2026 is the single ellipsis character that ends a shortened name.
  QVERIFY(shown.endsWith(QChar(0x2026)));
  const QString kept = shown.chopped(1);
  // kept followed by a space is a prefix of the name only when the cut fell between two words.
  QVERIFY(longName.startsWith(kept + " "));  // whole words only
  QVERIFY(elided.lbl2->fontMetrics().horizontalAdvance(shown) <= elided.lbl2->width());
  // The tooltip carries the whole name that the label had to shorten.
  QCOMPARE(elided.lbl2->toolTip(), longName);
}

// A long version number is cut inside itself, so that its beginning stays in view; a long
// name of short words is cut at a word. However long the name, the label gets a bounded
// text and the window opens at once.
void NewVersionFormTest::LongNamesKeepTheirBeginningInView_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("beginning");  // what the label must begin with
  QTest::addColumn<bool>("atAWord");
  // Sixty 7s form one word with no space in it, so the cut must fall inside the number.
  QTest::newRow("long version number") << "2.2." + QString(60, '7') << "Зельво v2.2.7" << false;
  // A cut at the space after "beta" would leave only "beta". The row expects the cut inside the
  // number, so "2.2.7" still shows.
  QTest::newRow("number after a word") << "beta 2.2." + QString(60, '7') << "Зельво vbeta 2.2.7" << false;
  QString words;
  // 32,768 copies of "a " make 64 KB of one-letter words. Here the cut is expected between two
  // words.
  for (int i = 0; i < 32 * 1024; ++i) words += "a ";
  QTest::newRow("64 KB of short words") << words << "Зельво va a a" << true;
}

void NewVersionFormTest::LongNamesKeepTheirBeginningInView() {
  QFETCH(QString, name);
  QFETCH(QString, beginning);
  QFETCH(bool, atAWord);
  TNewVersionF window({false, Utf8ToCp1251(name.toStdString()), ""}, "http://site.example", nullptr);
  const QString shown = window.lbl2->text();
  QVERIFY2(shown.startsWith(beginning), qPrintable(shown));
  QVERIFY(shown.endsWith(QChar(0x2026)));
  QVERIFY(window.lbl2->fontMetrics().horizontalAdvance(shown) <= window.lbl2->width());
  const QString full = "Зельво v" + name;
  const QString kept = shown.chopped(1);
  // atAWord picks the expected kind of cut, and the same prefix test as above tells the two apart.
  QCOMPARE(full.startsWith(kept + " "), atAWord);
  // The tooltip is bounded too: at most 257 characters. Without its last character it is a prefix
  // of the full text.
  QVERIFY(window.lbl2->toolTip().size() <= 257);
  QVERIFY(full.startsWith(window.lbl2->toolTip().chopped(1)));
}

// Enter closes the window from the close button, which has the focus when it opens, and
// from the description too.
void NewVersionFormTest::EnterClosesTheWindow() {
  // The first pass presses Return on the close button. The second presses it after moving the
  // focus into the read-only memo.
  for (const bool inMemo : {false, true}) {
    TNewVersionF window({false, "2.2", "Описание"}, "http://site.example", nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus must already be on the close button once the window is exposed.
    QCOMPARE(window.focusWidget(), window.CloseBt);
    if (inMemo) window.InfoTextMemo->setFocus();
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    QVERIFY(!window.isVisible());
    // Return accepts the dialog, so result() is Accepted, not Rejected.
    QCOMPARE(window.result(), int(QDialog::Accepted));
  }
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::NewVersionFormTest)
#include "new_version_form_test.moc"
