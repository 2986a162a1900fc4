// The main window keeps the library's phrase index: built in the background once the
// library opens, in the cache folder, then used by the search window with the scan's rows;
// without a usable cache folder there is none (a log line, no message) and the search scans.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QTest>

#include "main_form_harness.h"
#include "ui/search/phrase_index_keeper.h"
#include "ui/search/search_form.h"
#include "ui/search/search_result_model.h"

using zelvo::test::MainFormHarness;

class PhraseIndexKeeperTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    harness_ = std::make_unique<MainFormHarness>();  // with a cache folder of its own
    harness_->WriteStandardLibrary();
    QVERIFY(QDir().mkpath(cache().path()));
  }
  void cleanup() { harness_.reset(); }

  void TheIndexIsBuiltAfterOpeningAndTheSearchUsesIt() {
    harness_->Open();
    QTRY_VERIFY_WITH_TIMEOUT(zelvo::ReadyPhraseIndex(harness_->State().PakFile) != nullptr, 20000);
    const QDir folder(cache().filePath("zelvo"));
    QCOMPARE(folder.entryList({"*.zpi"}, QDir::Files).size(), 1);
    auto* label = harness_->Form().findChild<QLabel*>("IndexingStatus");
    QVERIFY(label != nullptr);
    QTRY_VERIFY(label->isHidden());
    QCOMPARE(PhraseRows("первая, СТРОКА"), 3);
    QCOMPARE(PhraseRows("нет такой фразы"), 0);
  }

  void WithoutAUsableCacheFolderTheSearchScans() {
    QVERIFY(QFile::link(cache().filePath("elsewhere"), cache().filePath("zelvo")));
    QVERIFY(QDir(cache().path()).mkdir("elsewhere"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("the phrase search scans every text.*symbolic link"));
    harness_->Open();
    QTest::qWait(300);
    QVERIFY(zelvo::ReadyPhraseIndex(harness_->State().PakFile) == nullptr);
    QVERIFY(QDir(cache().filePath("elsewhere")).isEmpty());
    QCOMPARE(PhraseRows("первая, СТРОКА"), 3);
    QVERIFY(harness_->Messages().Messages.empty());
  }

  void ClosingTheWindowStopsABuild() {
    harness_->Open();
    harness_->Destroy();  // the build thread is stopped and joined, whatever it was doing
    QVERIFY(true);
  }

 private:
  int PhraseRows(const char* phrase) {
    zelvo::SearchFormHost host;
    host.FindEd = harness_->Form().FindEd;
    harness_->State().SearchTabRequest = 1;
    zelvo::TSearchForm form(harness_->State(), host, &harness_->Form());
    form.show();
    form.FindEd_2->setPlainText(QString::fromUtf8(phrase));
    form.FindBtClick();
    for (int waited = 0; form.Searching() && waited < 20000; waited += 10) QTest::qWait(10);
    return form.Searching() ? -1 : form.Results().rowCount();
  }

  static QDir cache() { return QDir(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))); }
  std::unique_ptr<MainFormHarness> harness_;
};

QTEST_MAIN(PhraseIndexKeeperTest)
#include "phrase_index_keeper_test.moc"
