// The new-version check end to end: a version file served by a real HTTP server on
// 127.0.0.1, the applied-update records of a real library archive, and the windows and
// messages the check shows, in their order.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "platform/startup/platform_services.h"
#include "support/archive_bytes.h"
#include "support/temp_folder.h"
#include "test_http_server.h"
#include "ui/online/new_version_form.h"
#include "ui/online/version_check.h"

namespace zelvo::test {
namespace {

// Serves Cyrillic text in the single-byte CP1251 encoding, converted from the UTF-8 literal.
QByteArray Cp1251(const char* utf8) { return QByteArray::fromStdString(Utf8ToCp1251(utf8)); }

// What the user saw: one line per announcement window or message, in order.
class ShownLog final : public MessageDialog {
 public:
  // One line per message as "message: title | text"; the message kind is not recorded.
  void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind) override {
    Lines << "message: " + QString::fromUtf8(title.data(), title.size()) + " | " +
                 QString::fromUtf8(text.data(), text.size());
  }
  // A hidden memo is logged as "no memo", so rows can tell an announcement without details from
  // one with empty details.
  void Record(const TNewVersionF& window) {
    const QString memo =
        window.InfoTextMemo->isHidden() ? "no memo" : "memo: " + window.InfoTextMemo->toPlainText();
    Lines << window.windowTitle() + " | " + window.lbl2->text() + " | " + memo;
  }
  QStringList Lines;
};

// A check on a library whose applied updates are given, against a server of its own.
class VersionCheckFixture {
 public:
  // The library is version 2.1 and has one empty "update/<name>" entry per applied update; it is
  // opened read-only and the site points at this fixture's server.
  explicit VersionCheckFixture(const QStringList& appliedUpdates) {
    std::vector<ArchiveEntry> entries{{"version", "2.1"}, {"score", "1\r\n1\r\n1\r\n"}};
    for (const QString& name : appliedUpdates) entries.push_back({"update/" + name.toStdString(), ""});
    WriteArchive(folder_ / "zelvo.dat", entries);
    state_.PakFile.OpenArchive(folder_ / "zelvo.dat", OpenMode::ReadOnly);
    state_.WebSite = server_.Address().toStdString();
    VersionCheckSetup setup;
    setup.State = &state_;
    setup.Messages = &shown_;
    // The window is recorded instead of shown, so a check runs without user input; a dialog that
    // is not a TNewVersionF would throw std::bad_cast from this reference cast.
    setup.RunModal = [this](QDialog& dialog) { shown_.Record(dynamic_cast<TNewVersionF&>(dialog)); };
    check_ = std::make_unique<VersionCheck>(setup);
  }

  TestHttpServer& Server() { return server_; }
  AppState& State() { return state_; }
  VersionCheck& Check() { return *check_; }

  // Runs a check to its end and returns what it showed.
  QStringList Run(bool manual) {
    // The spy exists before the start, so a CheckEnded emitted during StartVersionCheck is still
    // caught.
    QSignalSpy ended(check_.get(), &VersionCheck::CheckEnded);
    check_->StartVersionCheck(manual);
    return WaitForShown(ended);
  }

  QStringList WaitForShown(QSignalSpy& ended) {
    // A spy that already holds the signal needs no wait; otherwise it waits up to 60 s, and a
    // timeout gives a single line that fails any comparison.
    if (ended.isEmpty() && !ended.wait(60'000)) return {"the check did not end"};
    return shown_.Lines;
  }

 private:
  TestHttpServer server_;
  TempFolder folder_;
  AppState state_;
  ShownLog shown_;
  // check_ is declared last, so it is destroyed first, before the state, log and server it refers
  // to.
  std::unique_ptr<VersionCheck> check_;
};

// The line shown when a check finds nothing new and reports it; in the rows it appears only for
// manual checks.
const QString kNotFound = "message: Информация | Новая версия не обнаружена";

}  // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the slot of the same
// name.
class VersionCheckTest : public QObject {
  Q_OBJECT
 private slots:
  void AnnouncesWhatIsNew_data();
  void AnnouncesWhatIsNew();
  void ShowsNothingWhenTheFetchFails_data();
  void ShowsNothingWhenTheFetchFails();
  void ReportsARunningAutomaticCheckAsManualWhenAskedFromTheMenu();
  void ReadsTheLibraryOnlyOnceAnUpdateHasEnded();
};

// Each row gives the version file served, the updates applied to a library of version 2.1, whether
// the check is manual, and the lines expected.
void VersionCheckTest::AnnouncesWhatIsNew_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QStringList>("applied");
  QTest::addColumn<bool>("manual");
  QTest::addColumn<QStringList>("shown");

  const QByteArray current = "[Version]2.1[/Version][Update]2027-01-15[/Update]";
  const QStringList applied{"2026-10-01", "2027-01-15"};
  const QString update = "Новое обновление! | 2027-01-15 | no memo";
  // With version and update both current, a manual check reports nothing found, while an automatic
  // one (next row) shows nothing.
  QTest::newRow("current, update applied, manual") << current << applied << true << QStringList{kNotFound};
  QTest::newRow("current, update applied, automatic") << current << applied << false << QStringList{};
  // Any version other than the library's counts as new, an older one included.
  QTest::newRow("an older version is announced too")
      << QByteArray("[Version]2.0[/Version][Update]2027-01-15[/Update]") << applied << true
      << QStringList{"Новая версия! | Зельво v2.0 | no memo"};
  // Both are announced, the version window first; the CRLF in the info comes back as a plain line
  // break in the memo.
  QTest::newRow("new version and update: the version first")
      << Cp1251("[Version]2.2[/Version][VersionInfo]Быстрее.\r\nНадёжнее.[/VersionInfo]"
                "[Update]2027-02-01[/Update][UpdateInfo]Новые тексты[/UpdateInfo]")
      << applied << false
      << QStringList{"Новая версия! | Зельво v2.2 | memo: Быстрее.\nНадёжнее.",
                     "Новое обновление! | 2027-02-01 | memo: Новые тексты"};
  QTest::newRow("current version, update not applied")
      << QByteArray("[Version]2.1[/Version][Update]2027-02-01[/Update]") << applied << true
      << QStringList{"Новое обновление! | 2027-02-01 | no memo"};
  QTest::newRow("update without a version: nothing")
      << QByteArray("[Update]2027-02-01[/Update]") << applied << true << QStringList{};
  // The version text is taken untrimmed, so " 2.1" with its line break is not "2.1" and is shown
  // with its blanks.
  QTest::newRow("blanks around the version make it new")
      << QByteArray("[Version] 2.1\r\n[/Version][Update]2027-01-15[/Update]") << applied << true
      << QStringList{"Новая версия! | Зельво v 2.1  | no memo"};
  // The applied update "spring-update" does not match "Spring-Update".
  QTest::newRow("update names compare in their case")
      << QByteArray("[Version]2.1[/Version][Update]Spring-Update[/Update]") << QStringList{"spring-update"} << true
      << QStringList{"Новое обновление! | Spring-Update | no memo"};
  QTest::newRow("no update applied yet") << current << QStringList{} << false << QStringList{update};
  QTest::newRow("empty update section counts as none, manual")
      << QByteArray("[Version]2.1[/Version][Update][/Update]") << QStringList{} << true << QStringList{kNotFound};
  QTest::newRow("no update section, automatic")
      << QByteArray("[Version]2.1[/Version]") << QStringList{} << false << QStringList{};
  QTest::newRow("no update section, new version")
      << QByteArray("[Version]3.0[/Version]") << QStringList{} << true
      << QStringList{"Новая версия! | Зельво v3.0 | no memo"};
  // Without an opening tag no version is found, and with no version nothing is shown.
  QTest::newRow("a closing version tag alone is no version")
      << QByteArray("xxxxxxxxx2.1[/Version][Update]2027-02-01[/Update]") << applied << true << QStringList{};
  QTest::newRow("an error page of the server")
      << QByteArray("<html><body>Not here</body></html>") << applied << true << QStringList{};
  // The explicit length keeps the zero byte and the bytes after it, which a plain C string would
  // end at; the expected line shows that the update after the zero is not seen.
  QTest::newRow("a zero byte ends the file")
      << QByteArray("[Version]2.1[/Version]\0[Update]2027-02-01[/Update]", 48) << applied << true
      << QStringList{kNotFound};
}

void VersionCheckTest::AnnouncesWhatIsNew() {
  QFETCH(QByteArray, file);
  QFETCH(QStringList, applied);
  QFETCH(bool, manual);
  QFETCH(QStringList, shown);
  VersionCheckFixture fixture(applied);
  fixture.Server().Serve("/new_version.txt", Answer(file));
  QCOMPARE(fixture.Run(manual), shown);
}

// Each row's body would announce version 2.2 if read whole; every failed fetch must end a manual
// check with nothing shown.
void VersionCheckTest::ShowsNothingWhenTheFetchFails_data() {
  QTest::addColumn<TestResponse>("response");
  QTest::newRow("404") << TestResponse{404, "[Version]2.2[/Version]", Behaviour::Normal, {}, {}};
  QTest::newRow("empty") << Answer({});
  QTest::newRow("too large") << Answer("[Version]2.2[/Version]" + QByteArray(64 * 1024, ' '));
  QTest::newRow("reset") << Answer("[Version]2.2[/Version][Update]x[/Update]", Behaviour::Reset);
  QTest::newRow("endless chunked") << Answer("[Version]2.2[/Version]", Behaviour::EndlessChunked);
  // Cut short where what arrived would announce a new version.
  const QByteArray newVersion = "[Version]2.2[/Version]";
  // Padding to twice the tag's length makes the half sent in the one chunk exactly
  // "[Version]2.2[/Version]".
  QTest::newRow("chunks without the last")
      << Answer(newVersion + QByteArray(newVersion.size(), ' '), Behaviour::CutChunked);
  QTest::newRow("shorter than announced") << Answer(newVersion, Behaviour::ShortLength);
  QTest::newRow("endless until closed") << Answer("[Version]2.2[/Version]", Behaviour::EndlessNoLength);
  // The path redirects to itself, so every redirect that is followed returns the same 302.
  QTest::newRow("redirect loop") << Redirect("/new_version.txt");
  QTest::newRow("single sign-on asked for")
      << TestResponse{401, "[Version]2.2[/Version]", Behaviour::Normal, {}, "WWW-Authenticate: Negotiate\r\n"};
}

void VersionCheckTest::ShowsNothingWhenTheFetchFails() {
  QFETCH(TestResponse, response);
  VersionCheckFixture fixture({});
  fixture.Server().Serve("/new_version.txt", response);
  QCOMPARE(fixture.Run(true), QStringList{});
}

// The automatic check is held at the server; a manual request meanwhile must not fetch again (one
// request counted) but turns its outcome into the manual report.
void VersionCheckTest::ReportsARunningAutomaticCheckAsManualWhenAskedFromTheMenu() {
  VersionCheckFixture fixture({"2027-01-15"});
  fixture.Server().Serve("/new_version.txt", Answer("[Version]2.1[/Version][Update]2027-01-15[/Update]", Behaviour::Held));
  QSignalSpy ended(&fixture.Check(), &VersionCheck::CheckEnded);
  QSignalSpy arrived(&fixture.Server(), &TestHttpServer::RequestArrived);
  fixture.Check().StartVersionCheck(false);
  // Waits until the request has reached the server, so the second start comes while the first
  // fetch is in flight.
  QVERIFY(arrived.wait(60'000));
  fixture.Check().StartVersionCheck(true);
  fixture.Server().ReleaseHeld();
  QCOMPARE(fixture.WaitForShown(ended), QStringList{kNotFound});
  QCOMPARE(fixture.Server().Requests("/new_version.txt"), 1);
}

// The update window's worker may be replacing the library when the version file arrives:
// its applied updates are read only after the update has ended.
void VersionCheckTest::ReadsTheLibraryOnlyOnceAnUpdateHasEnded() {
  VersionCheckFixture fixture({"2027-01-15"});
  fixture.Server().Serve("/new_version.txt", Answer("[Version]2.1[/Version][Update]2027-01-15[/Update]"));
  QSignalSpy ended(&fixture.Check(), &VersionCheck::CheckEnded);
  QSignalSpy fetched(fixture.Check().VersionDownloader, &HttpGet::DoneString);
  // Set before the start, so the check meets a running update when the file arrives.
  fixture.State().UpdateRunning = true;
  fixture.Check().StartVersionCheck(true);
  // DoneString marks the file's arrival; processEvents lets queued handlers run before the check
  // is found not to have ended.
  QVERIFY(fetched.wait(60'000));
  QCoreApplication::processEvents();
  QVERIFY(ended.isEmpty());
  // Once the update has ended, the check is expected to go on and report that nothing new was
  // found.
  fixture.State().UpdateRunning = false;
  QCOMPARE(fixture.WaitForShown(ended), QStringList{kNotFound});
}

}  // namespace zelvo::test

// Generates main, which creates the application object the widgets and event loop need and runs
// every private slot in turn.
QTEST_MAIN(zelvo::test::VersionCheckTest)
#include "version_check_test.moc"
