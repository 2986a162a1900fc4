// A second start and the copy that runs: the request to show the window goes through a
// socket only the user may open, nothing but that request is taken, and the window comes
// to the front from minimised or from the tray.
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "main_form_harness.h"
#include "ui/app/running_copy.h"

using zelvo::RunningCopy;

class RunningCopyTest : public QObject {
  Q_OBJECT

 private slots:
  void SecondStartAsksTheRunningCopyThroughAUserOnlySocket();
  void WindowComesToTheFront();
};

void RunningCopyTest::SecondStartAsksTheRunningCopyThroughAUserOnlySocket() {
  QTemporaryDir folder;
  const std::filesystem::path lockFolder = folder.path().toStdString();
  QVERIFY(!zelvo::AskRunningCopyToRaise(lockFolder));  // no copy runs

  // A socket an ended copy left behind is replaced.
  const std::filesystem::path socket = lockFolder / "Zelvo v2.1.socket";
  {
    const RunningCopy ended(lockFolder);
    QVERIFY(ended.Listening());
  }
  RunningCopy running(lockFolder);
  QVERIFY(running.Listening());
  struct stat info {};
  QCOMPARE(::stat(socket.c_str(), &info), 0);
  QVERIFY(S_ISSOCK(info.st_mode));
  QCOMPARE(info.st_mode & 077, 0u);

  // Something else than the request is dropped; the request that follows is answered once.
  QSignalSpy raised(&running, &RunningCopy::RaiseRequested);
  QLocalSocket other;
  other.connectToServer(QString::fromStdString(socket.string()));
  QVERIFY(other.waitForConnected(5000));
  other.write("lower\nraise\n");
  QVERIFY(other.waitForBytesWritten(5000));
  QVERIFY(zelvo::AskRunningCopyToRaise(lockFolder));
  QTRY_COMPARE(raised.count(), 1);
  QTRY_COMPARE(other.state(), QLocalSocket::UnconnectedState);
}

void RunningCopyTest::WindowComesToTheFront() {
  zelvo::test::MainFormHarness harness;
  harness.WriteStandardLibrary();
  zelvo::TMainForm& form = harness.OpenShown();
  form.showMinimized();
  QTRY_VERIFY(form.isMinimized());
  form.BringToFront();
  QVERIFY(!form.isMinimized());
  QVERIFY(form.isVisible());
  form.GoToTray();
  QVERIFY(!form.isVisible());
  form.BringToFront();
  QVERIFY(form.isVisible());
  QVERIFY(!form.InTray());
}

QTEST_MAIN(RunningCopyTest)
#include "running_copy_test.moc"
