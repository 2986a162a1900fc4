// The album details window: its text, the copy menu and the placement it remembers.
#include <QtTest>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "ui/windows/detail_form.h"

using namespace zelvo;

// Tests the album details window against one album set up in initTestCase, with fields in CP1251
// and a two-line description. DetailText composes the shown text. A DetailPlacement passed by
// pointer carries the bounds and the maximised flag from one TDetailForm to the next. Each test
// therefore uses its own placement, and the scoped blocks destroy one window before the next one
// reads what it stored.
class DetailFormTest : public QObject {
  Q_OBJECT

  AppState state_;

 private slots:
  void initTestCase() {
    state_.AlbumInfo.Artist = Utf8ToCp1251("Группа");
    state_.AlbumInfo.Album = Utf8ToCp1251("Альбом №1");
    state_.AlbumInfo.Year = "1999";
    state_.AlbumInfo.Description = Utf8ToCp1251("Первая строка\r\nВторая строка\r\n");
  }

  void ComposesTheText() {
    // Three header lines, a blank line, then the description. With CRLF line ends this gives 7
    // blocks: the header in blocks 0 to 2, the blank line in 3, the description lines in 4 and 5,
    // and an empty block 6 after the final line end.
    QCOMPARE(QString::fromStdString(DetailText(state_.AlbumInfo)),
             QString("Исполнитель: Группа\r\nАльбом: Альбом №1\r\nГод выпуска: 1999\r\n\r\n"
                     "Первая строка\r\nВторая строка\r\n"));
    DetailPlacement placement;
    TDetailForm detail(state_, nullptr, &placement);
    QCOMPARE(detail.windowTitle(), QString("Подробно о альбоме..."));
    QCOMPARE(detail.OK->text(), QString("Закрыть"));
    QVERIFY(detail.DetailView->isReadOnly());
    QCOMPARE(detail.DetailView->document()->blockCount(), 7);
    QCOMPARE(detail.DetailView->document()->findBlockByNumber(4).text(), QString("Первая строка"));
  }

  void CopyIsEnabledOnlyWithASelection() {
    DetailPlacement placement;
    TDetailForm detail(state_, nullptr, &placement);
    // The copy item is enabled while the menu is being prepared, so the popup handler is run again
    // after select-all before the check.
    detail.DetailView_MenuPopup();
    QVERIFY(!detail.Copy->isEnabled());
    detail.SelectAllClick();
    detail.DetailView_MenuPopup();
    QVERIFY(detail.Copy->isEnabled());
    detail.CopyClick();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("Исполнитель: Группа"));
  }

  void ReopensWithTheLastNormalBounds() {
    DetailPlacement placement;
    const QRect bounds(140, 120, 520, 340);
    {
      TDetailForm first(state_, nullptr, &placement);
      first.show();
      first.setGeometry(bounds);
      // Closing through accept stores the normal bounds. The second window takes them at
      // construction, before it is ever shown.
      first.accept();
    }
    QVERIFY(placement.Remembered);
    QVERIFY(!placement.Maximized);
    TDetailForm second(state_, nullptr, &placement);
    QCOMPARE(second.geometry(), bounds);
  }

  // Closed maximised, it reopens maximised and keeps the earlier normal bounds; closed
  // normal again, it clears the flag.
  void ReopensMaximisedWhenClosedMaximised() {
    DetailPlacement placement;
    const QRect bounds(100, 90, 450, 300);
    {
      TDetailForm first(state_, nullptr, &placement);
      first.show();
      first.setGeometry(bounds);
      // Closing through reject also stores the normal bounds; the check below finds them still in
      // Bounds.
      first.reject();
    }
    {
      TDetailForm second(state_, nullptr, &placement);
      second.showMaximized();
      QVERIFY(second.isMaximized());
      // Closed while maximised, the window sets the flag but leaves Bounds holding the first
      // window's normal rectangle.
      second.close();
    }
    QVERIFY(placement.Maximized);
    QCOMPARE(placement.Bounds, bounds);
    {
      TDetailForm third(state_, nullptr, &placement);
      // The maximised state is already applied at construction, before show.
      QVERIFY(third.windowState() & Qt::WindowMaximized);
      third.show();
      // Returning to normal before accept clears the flag when the window closes.
      third.showNormal();
      third.accept();
    }
    QVERIFY(!placement.Maximized);
  }
};

QTEST_MAIN(DetailFormTest)
#include "detail_form_test.moc"
