// The interface font against the fixed layout, measured offscreen: the names and titles that
// the layout promises to show whole fit their controls, and a value that is cut shows itself
// whole in its tooltip.
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "core/app/constants.h"
#include "main_form_harness.h"
#include "ui/app/elided_label.h"
#include "ui/app/interface_font.h"
#include "ui/app/text_list_box.h"

using zelvo::test::FixtureEntry;
using zelvo::test::MainFormHarness;
using zelvo::test::TrackSource;

namespace {

// Too wide for the artist box and longer than the 25 characters the artist label keeps, so it
// drives every cut case below.
const QString kLongArtist = "Государственный академический русский народный хор";
const QString kLongTrack = "Песня о том, как хор пел всю ночь до самого утра";

// Two artists: "Александр Блок", whose three albums have titles of 22, 30 and more than 30
// characters, and kLongArtist with one album "Концерт"; each album holds one text and an info file
// with no cover.
std::vector<FixtureEntry> NamesLibrary() {
  std::vector<FixtureEntry> entries = {{"version", "2.1\r\n"}, {"score", "2\r\n4\r\n4\r\n"}};
  const std::pair<std::string, std::vector<std::string>> artists[] = {
      {"Александр Блок",
       {"Русские народные песни", "Песни и романсы русских поэтов",
        "Песни и романсы русских поэтов девятнадцатого века"}},
      {kLongArtist.toStdString(), {"Концерт"}},
  };
  for (const auto& [artist, albums] : artists) {
    // The long artist's text gets the long title so that its status path overflows the status bar.
    const std::string track = artist == kLongArtist.toStdString() ? kLongTrack.toStdString() : "Незнакомка";
    for (const std::string& album : albums) {
      const std::string folder = "Text/" + artist + "/" + album + "/";
      entries.push_back({folder + "info", artist + "\r\n" + album + "\r\n1999\r\nnot_image\r\n"});
      entries.push_back({folder + track + ".zelvo", TrackSource(track, "Слова: А. Блок", "По вечерам")});
    }
  }
  return entries;
}

// Whether a one-line edit field shows `text` whole: the text, its 2-pixel margins and the
// cursor within the field.
bool FieldHoldsWhole(const QLineEdit& edit, const QString& text) {
  // The 5 is the two 2-pixel margins plus one pixel for the cursor; a text of 95 pixels fits a
  // field 100 wide, one of 96 does not.
  return edit.fontMetrics().horizontalAdvance(text) + 5 <= edit.width();
}

bool LabelHoldsWhole(const QLabel& label) {
  // Measures the label's own text in its own font against the contents rectangle, so frame and
  // margins are excluded; for a shortened label it checks the shortened text.
  return QFontMetrics(label.font()).horizontalAdvance(label.text()) <= label.contentsRect().width();
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  // The interface font is installed once, before any test, so every measurement uses it.
  void initTestCase() { zelvo::ui::UseInterfaceFont(); }

  void init() {
    harness_ = std::make_unique<MainFormHarness>();
    // The library file is replaced with NamesLibrary before any test opens the form.
    WriteLibrary(harness_->LibraryFile(), NamesLibrary(), zelvo::kDefaultTextKey);
  }
  void cleanup() { harness_.reset(); }

  // The fonts are the installed faces, not a substitute of other widths.
  void FontsAreInstalled() {
    // QFontInfo reports the family actually matched; a mismatch would mean the widths below were
    // measured against a fallback face.
    QCOMPARE(QFontInfo(zelvo::ui::InterfaceFont()).family(), zelvo::ui::InterfaceFont().family());
    QCOMPARE(QFontInfo(zelvo::ui::InformationValueFont()).family(), zelvo::ui::InformationValueFont().family());
  }

  // Up to 30 characters the album label shows the title whole with an empty tooltip; a longer
  // title keeps its first 30 characters and adds "...", with the whole title as tooltip.
  void InformationValuesShowWhole_data() {
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("22 characters") << "Русские народные песни" << "Русские народные песни" << "";
    QTest::newRow("30 characters") << "Песни и романсы русских поэтов" << "Песни и романсы русских поэтов" << "";
    QTest::newRow("longer: 30 and an ellipsis")
        << "Песни и романсы русских поэтов девятнадцатого века" << "Песни и романсы русских поэтов..."
        << "Песни и романсы русских поэтов девятнадцатого века";
  }

  void InformationValuesShowWhole() {
    QFETCH(QString, album);
    QFETCH(QString, shown);
    QFETCH(QString, toolTip);
    zelvo::TMainForm& form = harness_->OpenShown();
    harness_->ChooseArtist("Александр Блок");
    harness_->ChooseAlbum(album);
    QCOMPARE(form.AlL2->text(), shown);
    QVERIFY2(LabelHoldsWhole(*form.AlL2), qPrintable(shown));
    // ShownText equal to the text means the label did not shorten it further for lack of width.
    QCOMPARE(form.AlL2->ShownText(), shown);
    QCOMPARE(form.AlL2->toolTip(), toolTip);
    QCOMPARE(form.ArL2->text(), QString("Александр Блок"));
    QVERIFY(LabelHoldsWhole(*form.ArL2));
  }

  void ArtistBoxShowsTheNameWholeOrInItsTooltip() {
    zelvo::TMainForm& form = harness_->OpenShown();
    harness_->ChooseArtist("Александр Блок");
    QVERIFY(FieldHoldsWhole(*form.Artist->lineEdit(), "Александр Блок"));
    // A name that fits keeps the box's general tooltip.
    QCOMPARE(form.Artist->toolTip(), QString("Выбрать исполнителя"));

    harness_->ChooseArtist(kLongArtist);
    // A name that does not fit becomes the box's own tooltip.
    QVERIFY(!FieldHoldsWhole(*form.Artist->lineEdit(), kLongArtist));
    QCOMPARE(form.Artist->toolTip(), kLongArtist);
    // The artist label shortens the name to 25 characters; the tooltip has it whole.
    QCOMPARE(form.ArL2->text(), kLongArtist.left(25) + "...");
    QVERIFY(LabelHoldsWhole(*form.ArL2));
    QCOMPARE(form.ArL2->toolTip(), kLongArtist);
  }

  void CutStatusTextIsWholeInItsTooltip() {
    zelvo::TMainForm& form = harness_->OpenShown();
    harness_->ChooseArtist(kLongArtist);
    // The row is set and TrackClick called directly, because setting a row from code alone shows
    // no text.
    form.Track->setCurrentRow(0);
    form.TrackClick();
    const QString status = "  " + kLongArtist + "\\Концерт\\" + kLongTrack;
    QCOMPARE(form.StatusTrack->text(), status);
    QVERIFY(!LabelHoldsWhole(*form.StatusTrack));
    // The status bar cuts by width and ends with the single ellipsis character U+2026, unlike the
    // labels' three dots.
    QVERIFY(form.StatusTrack->ShownText().endsWith(QChar(0x2026)));
    QCOMPARE(form.StatusTrack->toolTip(), status);
    // However long the text, the window keeps its width.
    QCOMPARE(form.width(), 600);
  }

 private:
  std::unique_ptr<MainFormHarness> harness_;
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
