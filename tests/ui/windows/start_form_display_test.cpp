// The splash window on a real X display (run under Xvfb): every step of the fade reaches the
// display server at once, where a compositor reads it, without waiting for other events.
#include <QtTest>

#include <xcb/xcb.h>

#include <cmath>
#include <memory>

#include "ui/windows/start_form.h"

using zelvo::TStartForm;

namespace {

struct XcbFree {
  void operator()(void* reply) const { free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// A second connection to the display: it sees only what the program has sent to the server.
class ServerView {
 public:
  ServerView() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~ServerView() { xcb_disconnect(connection_); }
  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

  // The window's opacity as the server holds it, from 0 to 255; -1 when it has none (opaque).
  int Opacity(xcb_window_t window) {
    const xcb_atom_t atom = Atom("_NET_WM_WINDOW_OPACITY");
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
    const auto value = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return static_cast<int>(std::lround(value / static_cast<double>(0xffffffffu) * 255));
  }

 private:
  xcb_atom_t Atom(const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  xcb_connection_t* connection_;
};

}  // namespace

class StartFormDisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void EveryFadeStepReachesTheDisplayServer() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X display (run under Xvfb)");
    ServerView server;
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
