// The main window's online commands against a real HTTP server on 127.0.0.1: the check
// after start-up when "CheckNewVersion" is on, the check from the menu, and the news window.
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "main_form_harness.h"
#include "platform/settings/settings_store.h"
#include "test_http_server.h"
#include "ui/online/version_check.h"

namespace zelvo::test {

// Each test gets a new harness and server from init and loses both in cleanup, so no window,
// setting or served answer carries over from one test to the next.
class MainWindowOnlineTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void ChecksAfterStartUpOnlyWhenTheSettingSaysSo_data();
  void ChecksAfterStartUpOnlyWhenTheSettingSaysSo();
  void MenuCheckSaysWhenNothingIsNew();
  void MenuOpensTheNewsWindow();

 private:
  // The library with the site's address and the flag stored as an earlier run left them.
  TMainForm& OpenShown(bool checkNewVersion) {
    // The library, the flag and the WebSite setting are all written before OpenShown, so the
    // window finds them already stored when it opens, as if an earlier run had left them.
    harness_->WriteStandardLibrary();
    harness_->StoreFlag("CheckNewVersion", checkNewVersion);
    // The window's requests go to the local server, whose Requests count shows whether the
    // start-up check ran.
    WriteSettingStr(harness_->Settings(), "", "WebSite", server_->Address().toStdString());
    return harness_->OpenShown();
  }

  std::unique_ptr<MainFormHarness> harness_;
  std::unique_ptr<TestHttpServer> server_;
};

void MainWindowOnlineTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  server_ = std::make_unique<TestHttpServer>();
  // The default answer names 2.2, which the start-up row takes as newer.
  // MenuCheckSaysWhenNothingIsNew serves 2.1 in its place to get the "nothing new" answer.
  server_->Serve("/new_version.txt", Answer("[Version]2.2[/Version]"));
}

void MainWindowOnlineTest::cleanup() {
  harness_.reset();
  server_.reset();
}

void MainWindowOnlineTest::ChecksAfterStartUpOnlyWhenTheSettingSaysSo_data() {
  QTest::addColumn<bool>("checkNewVersion");
  QTest::newRow("on") << true;
  QTest::newRow("off") << false;
}

void MainWindowOnlineTest::ChecksAfterStartUpOnlyWhenTheSettingSaysSo() {
  QFETCH(bool, checkNewVersion);
  TMainForm& form = OpenShown(checkNewVersion);
  // Both online commands are enabled whether the start-up check is on or off.
  QVERIFY(form.CheckVer_Menu->isEnabled());
  QVERIFY(form.NewsSite->isEnabled());
  if (checkNewVersion) {
    // On: the check runs without any user action, and the announcement window must be the only
    // modal window. Off: the downloader stays idle and the file is never requested.
    QSignalSpy ended(form.VersionChecker, &VersionCheck::CheckEnded);
    QVERIFY(ended.wait(60'000));
    QCOMPARE(harness_->ModalTitles(), std::vector<QString>{"Новая версия!"});
  } else {
    QVERIFY(!form.VersionChecker->VersionDownloader->Busy());
    QCOMPARE(server_->Requests("/new_version.txt"), 0);
  }
  // In both rows the announcement, if any, is a modal window rather than a message, so no message
  // is recorded.
  QVERIFY(harness_->Messages().Messages.empty());
}

void MainWindowOnlineTest::MenuCheckSaysWhenNothingIsNew() {
  // This answer replaces the 2.2 answer from init, so the check finds nothing newer.
  server_->Serve("/new_version.txt", Answer("[Version]2.1[/Version]"));
  TMainForm& form = OpenShown(false);
  QSignalSpy ended(form.VersionChecker, &VersionCheck::CheckEnded);
  form.CheckVer_Menu->trigger();
  QVERIFY(ended.wait(60'000));
  // A menu check with nothing new opens no window and reports exactly one information message.
  QVERIFY(harness_->ModalTitles().empty());
  QCOMPARE(harness_->Messages().Messages.size(), size_t(1));
  QCOMPARE(harness_->Messages().Messages[0].Text, QString("Новая версия не обнаружена"));
  QCOMPARE(harness_->Messages().Messages[0].Kind, MessageKind::Information);
}

void MainWindowOnlineTest::MenuOpensTheNewsWindow() {
  TMainForm& form = OpenShown(false);
  form.NewsSite->trigger();
  // The news window was shown as a modal window. Once trigger returns it has closed again, so
  // NewsWindowOpen is already false.
  QCOMPARE(harness_->ModalTitles(), std::vector<QString>{"Новости на сайте"});
  QVERIFY(!harness_->State().NewsWindowOpen);
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::MainWindowOnlineTest)
#include "main_window_online_test.moc"
