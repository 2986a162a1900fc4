// The print preview from the keyboard and for a screen reader: Tab reaches every command,
// each named in Russian; PgUp/PgDown and Ctrl+Home/End turn the pages, Ctrl+P prints.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

#include "../access/keyboard_walk.h"
#include "ui/print/preview_keyboard.h"

namespace zelvo::test {

class PreviewKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    printer_ = std::make_unique<QPrinter>();
    preview_ = std::make_unique<QPrintPreviewDialog>(printer_.get());
    connect(preview_.get(), &QPrintPreviewDialog::paintRequested, this, [](QPrinter* printer) {
      QPainter painter(printer);
      for (int page = 1; page <= 3; ++page) {
        if (page > 1) printer->newPage();
        painter.drawText(100, 100, QString("Страница %1").arg(page));
      }
    });
    print::MakeKeyboardReady(*preview_);
    preview_->resize(1600, 900);  // wide enough for the whole tool bar
    QVERIFY(ShowActive(preview_.get()));
  }
  void cleanup() {
    preview_.reset();
    printer_.reset();
  }

  void EveryCommandIsATabStopNamedInRussian() {
    QCOMPARE(UnnamedControls(preview_.get()), QStringList());
    // On the second page, so that the way back to the first is open too.
    QTRY_COMPARE(preview_->findChild<QPrintPreviewWidget*>()->pageCount(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QWidget* first = preview_->findChild<QGraphicsView*>();  // the pages
    QVERIFY(first != nullptr);
    const QStringList stops = TabWalk(first);
    QVERIFY2(!stops.contains("(застряло)"), qPrintable(stops.join(" | ")));
    for (const char* command : {"Печать", "Параметры страницы", "Книжная", "Альбомная", "Первая страница",
                                "Предыдущая страница", "Следующая страница", "Последняя страница", "Увеличить",
                                "Уменьшить", "Масштаб", "Номер страницы", "Страницы", "Одна страница", "Разворот",
                                "Все страницы", "По ширине страницы", "Страница целиком"}) {
      QVERIFY2(stops.contains(command), qPrintable(QString(command) + ": " + stops.join(" | ")));
    }
  }

  void KeysTurnPagesAndCtrlPPrints() {
    auto* pages = preview_->findChild<QPrintPreviewWidget*>();
    QVERIFY(pages != nullptr);
    QTRY_COMPARE(pages->pageCount(), 3);
    QCOMPARE(pages->currentPage(), 1);
    struct Step {
      QKeyCombination Key;
      int Page;
    };
    const Step steps[] = {{QKeyCombination(Qt::Key_PageDown), 2}, {Qt::CTRL | Qt::Key_End, 3}, {QKeyCombination(Qt::Key_PageUp), 2},
                          {Qt::CTRL | Qt::Key_Home, 1}};
    for (const Step& step : steps) {
      QTest::keyClick(QApplication::focusWidget(), step.Key.key(), step.Key.keyboardModifiers());
      QCOMPARE(pages->currentPage(), step.Page);
    }
    const double zoom = pages->zoomFactor();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    QTRY_VERIFY(pages->zoomFactor() > zoom);

    // Ctrl+P opens the printing's own window (the printer or the file to print to), which
    // is closed here as soon as it shows.
    QString printing;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal == nullptr || modal == preview_.get()) return;
      printing = modal->metaObject()->className();
      modal->reject();
    });
    watch.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(!printing.isEmpty());
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPrintPreviewDialog> preview_;
};

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::PreviewKeyboardTest)
#include "preview_keyboard_test.moc"
