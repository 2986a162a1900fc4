// The window's first placement: the arithmetic on small, scaled and offset screens, and the
// real window on the screen this test runs on (registered on a plain and on a 2x screen).
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "main_form_harness.h"
#include "ui/app/window_fit.h"

using zelvo::FitFirstPlacement;
using zelvo::test::MainFormHarness;

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void FitsIntoTheAvailableArea_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // Frame 4 pixels around, 30 of title bar; the window wants 600 x 600, at least 554 x 310.
    QTest::newRow("large screen: designed size, centred")
        << QRect(0, 0, 1280, 1024) << QRect(340, 225, 600, 600);
    QTest::newRow("1280 x 1024 at 2x, a panel at the top")
        << QRect(0, 16, 640, 496) << QRect(20, 46, 600, 462);
    QTest::newRow("second screen to the right")
        << QRect(1280, 0, 800, 1000) << QRect(1380, 213, 600, 600);
    QTest::newRow("narrower than the window: minimum width, frame on screen")
        << QRect(0, 0, 500, 700) << QRect(4, 63, 554, 600);
    QTest::newRow("lower than the minimum: title bar at the top")
        << QRect(0, 24, 800, 200) << QRect(100, 54, 600, 310);
  }

  void FitsIntoTheAvailableArea() {
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(FitFirstPlacement(QSize(600, 600), QSize(554, 310), available, QMargins(4, 30, 4, 4)), expected);
  }

  void WindowOpensOnTheScreen() {
    MainFormHarness harness;
    harness.WriteStandardLibrary();
    zelvo::TMainForm& form = harness.OpenShown();
    const QRect available = form.screen()->availableGeometry();
    const QRect client = form.geometry();
    QVERIFY2(available.contains(form.frameGeometry()), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
        .arg(client.x()).arg(client.y()).arg(client.width()).arg(client.height())
        .arg(available.width()).arg(available.height())));
    // Room above the client area for a title bar.
    QVERIFY(client.top() - available.top() >= form.menuBar()->height());
    const QSize design(600, form.menuBar()->sizeHint().height() + 578);
    if (available.height() >= design.height() + 100) {
      QCOMPARE(client.size(), design);
    } else {
      QVERIFY(client.height() < design.height());
      QVERIFY(client.height() >= form.minimumHeight());
    }
  }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
