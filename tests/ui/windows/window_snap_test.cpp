// Snapping a window onto the work area's edges: 10 pixels away snaps, 11 does not.
#include <QtTest>

#include "ui/windows/window_snap.h"

using zelvo::SnapToWorkArea;

class WindowSnapTest : public QObject {
  Q_OBJECT
 private slots:
  void Snaps_data() {
    // Work area x 100..1100 (exclusive), y 50..850; the window is 200 x 150.
    QTest::addColumn<QPoint>("proposed");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("left 10 inside") << QPoint(110, 400) << QPoint(100, 400);
    QTest::newRow("left 10 outside") << QPoint(90, 400) << QPoint(100, 400);
    QTest::newRow("left 11") << QPoint(111, 400) << QPoint(111, 400);
    QTest::newRow("right 10") << QPoint(890, 400) << QPoint(900, 400);
    QTest::newRow("right 10 outside") << QPoint(910, 400) << QPoint(900, 400);
    QTest::newRow("right 11") << QPoint(889, 400) << QPoint(889, 400);
    QTest::newRow("top 10") << QPoint(500, 60) << QPoint(500, 50);
    QTest::newRow("top 11") << QPoint(500, 61) << QPoint(500, 61);
    QTest::newRow("bottom 10") << QPoint(500, 690) << QPoint(500, 700);
    QTest::newRow("bottom 11") << QPoint(500, 689) << QPoint(500, 689);
    QTest::newRow("corner") << QPoint(895, 45) << QPoint(900, 50);
    QTest::newRow("middle") << QPoint(500, 400) << QPoint(500, 400);
  }
  void Snaps() {
    QFETCH(QPoint, proposed);
    QFETCH(QPoint, expected);
    const QRect workArea(100, 50, 1000, 800);
    QCOMPARE(SnapToWorkArea(workArea, QRect(proposed, QSize(200, 150))), expected);
  }

  // A window nearly as wide as the area is within reach of both edges; the right edge,
  // tested last, wins.
  void RightWinsOverLeftWhenBothAreNear() {
    QCOMPARE(SnapToWorkArea(QRect(0, 0, 1000, 800), QRect(5, 300, 990, 100)), QPoint(10, 300));
  }
};

QTEST_MAIN(WindowSnapTest)
#include "window_snap_test.moc"
