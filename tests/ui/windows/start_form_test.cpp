// The splash window: a click ends the wait at once; without one it ends by itself after
// the fade, the hold and the end timer (run here at a twentieth of the real time).
#include <QtTest>

#include <QLabel>

#include "ui/windows/picture_label.h"
#include "ui/windows/start_form.h"

using zelvo::TStartForm;

class StartFormTest : public QObject {
  Q_OBJECT
 private slots:
  void AClickEndsTheWaitAtOnceAndOpaque() {
    TStartForm splash(1.0, 3);
    QSignalSpy ended(&splash, &TStartForm::WaitEnded);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QVERIFY(splash.isEnabled());
    QVERIFY(splash.FadeValue() < 255);
    QTest::mouseClick(splash.Image, Qt::LeftButton);
    QVERIFY(!splash.isEnabled());
    QCOMPARE(splash.FadeValue(), 255);
    QCOMPARE(splash.windowOpacity(), 1.0);
    QVERIFY(!splash.Timer.isActive());
    QVERIFY(!splash.Timer_End.isActive());
    QCOMPARE(ended.count(), 1);
  }

  void WithoutAClickTheWaitEndsByItself() {
    TStartForm splash(0.05);
    QSignalSpy ended(&splash, &TStartForm::WaitEnded);
    splash.show();
    QVERIFY(splash.isEnabled());
    QVERIFY(ended.wait(20000));
    QVERIFY(!splash.isEnabled());
    QCOMPARE(splash.FadeValue(), 255);
    QCOMPARE(splash.HoldCount(), TStartForm::kHoldTicks);
    QCOMPARE(ended.count(), 1);
    QVERIFY(splash.isVisible());  // it stays until the main window releases it
  }

  void ShowsOneOfTheSevenPicturesAndHidesTheVersionLabel() {
    TStartForm splash;
    QCOMPARE(splash.size(), QSize(369, 136));
    QCOMPARE(splash.Image->pixmap().size(), QSize(370, 137));
    QCOMPARE(splash.VerLbl->text(), QString("v2.1"));
    QVERIFY(splash.VerLbl->isHidden());
    QCOMPARE(splash.windowTitle(), QString("Зельво v2.1"));
  }
};

QTEST_MAIN(StartFormTest)
#include "start_form_test.moc"
