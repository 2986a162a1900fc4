// The splash window on a real X display (run under Xvfb): every step of the fade reaches the
// display server at once, where a compositor reads it, without waiting for other events.
#include <QtTest>

#include "ui/windows/start_form.h"
#include "x_server_view.h"

using zelvo::TStartForm;
using zelvo::test::XServerView;

class StartFormDisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void EveryFadeStepReachesTheDisplayServer() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X display (run under Xvfb)");
    XServerView server;
    QVERIFY(server.Connected());
    TStartForm splash(1.0, 0);
    splash.Timer.stop();  // the test steps the fade itself, with no events served in between
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const auto window = static_cast<xcb_window_t>(splash.winId());
    for (int tick = 1; tick <= 20; ++tick) {
      splash.TimerTimer();
      // A tick shows the value that the previous tick reached.
      const int shown = splash.FadeValue() - TStartForm::kFadeStep;
      QCOMPARE(server.Opacity(window), shown);
    }
  }
};

QTEST_MAIN(StartFormDisplayTest)
#include "start_form_display_test.moc"
