// Windows that remember their place, on a real X display with a window manager that frames
// and places them (run under Xvfb with openbox): moved, closed and opened again three times,
// each opens exactly where it was closed, without creeping by its frame.
#include <QtTest>

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "main_form_harness.h"
#include "ui/app/main_form.h"
#include "ui/update/update_form.h"
#include "x_server_view.h"

using zelvo::test::MainFormHarness;
using zelvo::test::XServerView;

namespace {

constexpr int kReopenings = 3;

// What a test does in a shown window, and a way of opening one and closing it afterwards.
using Inside = std::function<void(QWidget&)>;
using Opening = std::function<void(const Inside&)>;

xcb_window_t WindowId(QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

// Where the window stands once the manager has placed it and the program has heard of it.
QPoint Placed(XServerView& server, QWidget& window) {
  [&] {
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(window.geometry().topLeft(), server.ScreenPosition(WindowId(window)), 10000);
  }();
  return server.ScreenPosition(WindowId(window));
}

// The user moves the window once; then it is closed and opened kReopenings times.
void OpensWhereItClosed(const Opening& open) {
  XServerView server;
  QPoint closedAt;
  open([&](QWidget& window) {
    window.show();
    const QPoint first = Placed(server, window);
    window.move(window.pos() + QPoint(37, 23));
    QTRY_VERIFY_WITH_TIMEOUT(server.ScreenPosition(WindowId(window)) != first, 10000);
    closedAt = Placed(server, window);
  });
  for (int opening = 1; opening <= kReopenings; ++opening) {
    open([&](QWidget& window) {
      window.show();
      QCOMPARE(Placed(server, window), closedAt);
    });
  }
}

}  // namespace

class PlacementDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void MainWindowOpensWhereItClosed();
  void ArtistListOpensWhereItClosed();
  void SearchWindowOpensWhereItClosed();
  void DetailsOpenWhereTheyClosed();
  void UpdateWindowHasItsOuterSizes();

 private:
  // A modal window of the main window, opened by `button`.
  Opening ModalOf(QAbstractButton* button);
  std::unique_ptr<MainFormHarness> harness_;
};

void PlacementDisplayTest::initTestCase() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X display (run under Xvfb)");
  if (qEnvironmentVariableIsEmpty("ZELVO_WINDOW_MANAGER")) {
    QSKIP("no window manager on the display (openbox is not installed): remembered placement not tested");
  }
  XServerView server;
  QVERIFY(server.Connected());
  QTRY_VERIFY_WITH_TIMEOUT(server.WindowManagerRuns(), 20000);
}

void PlacementDisplayTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
}

void PlacementDisplayTest::cleanup() { harness_.reset(); }

Opening PlacementDisplayTest::ModalOf(QAbstractButton* button) {
  return [this, button](const Inside& inside) {
    harness_->SetModalScript([&inside](QDialog& dialog) {
      inside(dialog);
      dialog.close();
    });
    button->click();
    harness_->SetModalScript({});
  };
}

void PlacementDisplayTest::MainWindowOpensWhereItClosed() {
  harness_->StoreFlag("SavePositionForm", true);
  OpensWhereItClosed([this](const Inside& inside) {
    zelvo::TMainForm& form = harness_->Open();
    inside(form);
    form.close();
  });
}

void PlacementDisplayTest::ArtistListOpensWhereItClosed() {
  zelvo::TMainForm& form = harness_->OpenShown();
  OpensWhereItClosed(ModalOf(form.ListArBt));
}

void PlacementDisplayTest::SearchWindowOpensWhereItClosed() {
  zelvo::TMainForm& form = harness_->OpenShown();
  OpensWhereItClosed(ModalOf(form.FindBt));
}

void PlacementDisplayTest::DetailsOpenWhereTheyClosed() {
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  QVERIFY(form.DetailBt->isEnabled());
  OpensWhereItClosed(ModalOf(form.DetailBt));
}

// The update window's sizes are those of the window with its frame.
void PlacementDisplayTest::UpdateWindowHasItsOuterSizes() {
  zelvo::TMainForm& form = harness_->OpenShown();
  XServerView server;
  harness_->SetModalScript([&server](QDialog& dialog) {
    auto* update = qobject_cast<zelvo::TUpdateForm*>(&dialog);
    QVERIFY(update != nullptr);
    update->show();
    update->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(update));
    const xcb_window_t window = WindowId(*update);
    QTRY_COMPARE_WITH_TIMEOUT(server.OuterSize(window), QSize(340, 162), 10000);
    update->Label1Click();  // "Показать статистику"
    QTRY_COMPARE_WITH_TIMEOUT(server.OuterSize(window), QSize(340, 340), 10000);
    QVERIFY(update->Group2->isVisible());
    update->close();
  });
  form.Update_Menu->trigger();
  harness_->SetModalScript({});
}

QTEST_MAIN(PlacementDisplayTest)
#include "placement_display_test.moc"
