// The settings window opened from the main window's menu: its values round trip through
// the settings file, the sample page, Apply and the page in view, and the size box.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "main_form_harness.h"
#include "ui/app/interface_font.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/settings/settings_form.h"
#include "ui/windows/link_label.h"

using zelvo::TSettingsForm;
using zelvo::test::MainFormHarness;

namespace {

using Script = std::function<void(TSettingsForm&)>;

// Gives a colour as six upper-case hex digits without the leading '#', the form the settings file
// uses, so QColor(0x12, 0x34, 0x56) becomes "123456" and compares directly with stored values such
// as "3C20D9".
QString Hex(QColor colour) { return colour.name(QColor::HexRgb).mid(1).toUpper(); }

// The format of a text shown in a view (its last character), found with its letter case.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
  // The search starts at position 0 and matches letter case. The cursor it returns selects the
  // match, and its charFormat is that of the character just before the cursor's position, which is
  // the match's last character.
  const QTextCursor found = document.find(text, 0, QTextDocument::FindCaseSensitively);
  // Text that isn't found yields a default format, so the test's comparisons fail on its values
  // instead of reading a null cursor.
  if (found.isNull()) return {};
  return found.charFormat();
}

// Colour of the found text in the same hex form as Hex, for comparison with scheme values.
QString ColourOf(const QTextDocument& document, const QString& text) {
  return Hex(FormatOf(document, text).foreground().color());
}

// What a user does to the size box's edit field.
enum class SizeEdit { Type, Paste, Drop };

// Each way leaves the edit as a user would: typing appends, pasting replaces and dropping inserts
// at the right end. So with "1" in the box, typing "2" gives "12", pasting "24" over "10" gives
// "24", and dropping "4" gives "14".
void EditSizeBox(QLineEdit& edit, SizeEdit how, const QString& text) {
  switch (how) {
    case SizeEdit::Type:
      // Moves the cursor to the end without selecting, so the keys append to the existing text
      // rather than replace it.
      edit.end(false);
      QTest::keyClicks(&edit, text);
      break;
    case SizeEdit::Paste:
      QApplication::clipboard()->setText(text);
      // Selects everything first so the pasted text replaces the whole box.
      edit.selectAll();
      edit.paste();
      break;
    case SizeEdit::Drop: {
      QMimeData data;
      data.setText(text);
      // The drop point sits two pixels from the right edge, after the last character, so dropped
      // text lands at the end.
      const QPoint at(edit.width() - 2, edit.height() / 2);
      // The enter event is sent before the drop, in the order of a real drag.
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&edit, &enter);
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&edit, &drop);
      break;
    }
  }
}

}  // namespace

// Registers SizeEdit with the meta-type system so it can be a data column in
// SizeBoxTakesOnlyUsableSizes_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(SizeEdit)

class SettingsFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Sets the interface font once for the whole run, before any window is built.
  void initTestCase() { zelvo::ui::UseInterfaceFont(); }
  void init();
  void cleanup();
  void OpensWithTheSettingsAndApplyDisabled();
  void LaidOutAtItsDesignedSize();
  void ValuesRoundTripThroughTheSettingsFile();
  void OkWithoutChangesSavesTheSettings();
  void DefaultsThenCancelChangeNothing();
  void CancelAfterApplyKeepsWhatWasApplied();
  void EditsEnableApply_data();
  void EditsEnableApply();
  void SamplePartsChooseTheirColours();
  void PreviewShowsEachPartInItsColourAndSize();
  void ApplyShowsThePageInViewAgain_data();
  void ApplyShowsThePageInViewAgain();
  void ApplyAfterASeparatorLeavesTheViewEmpty();
  void SizeBoxTakesOnlyUsableSizes_data();
  void SizeBoxTakesOnlyUsableSizes();
  void EmptySizeBoxShowsZeroAndApplyKeepsTheSize();
  void LargestSizeIsDrawnByTheTextView();

 private:
  // Opens the settings from the menu, runs `script` in the window, then lets it close.
  void RunSettings(const Script& script);
  // Points at the open settings window only while a script runs, and is null otherwise.
  TSettingsForm* settings_ = nullptr;
  // Counts calls to the window's Beep, which RunSettings replaces; it is reset before each test.
  int beeps_ = 0;
  // A fresh harness per test, so settings files and state never carry over from one test to the
  // next.
  std::unique_ptr<MainFormHarness> harness_;
};

void SettingsFormTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  // Each test starts from the same standard library file.
  harness_->WriteStandardLibrary();
  beeps_ = 0;
}

void SettingsFormTest::cleanup() { harness_.reset(); }

void SettingsFormTest::RunSettings(const Script& script) {
  // The harness runs this callback with the dialog when the menu opens it modally. The cast checks
  // that it is the settings window, and Beep is swapped for a counter so refused edits can be
  // counted.
  harness_->SetModalScript([this, &script](QDialog& dialog) {
    auto* settings = qobject_cast<TSettingsForm*>(&dialog);
    QVERIFY(settings != nullptr);
    settings->Beep = [this] { ++beeps_; };
    settings_ = settings;
    script(*settings);
    settings_ = nullptr;
  });
  // Opens the window; the script runs inside this call, while `script`, captured by reference, is
  // still alive.
  harness_->Form().Settings_MenuClick();
  // Clears the script so later dialogs opened through the same harness don't run it.
  harness_->SetModalScript({});
}

void SettingsFormTest::OpensWithTheSettingsAndApplyDisabled() {
  // Written before Open, so the main window reads them at start-up and the settings window starts
  // from them.
  harness_->StoreFlag("SaveArtist", true);
  harness_->StoreFlag("MinToTray", true);
  WriteSettingStr(harness_->Settings(), "Font", "FontName", "Courier");
  WriteSettingInt(harness_->Settings(), "Font", "FontSize", 14);
  WriteSettingStr(harness_->Settings(), "Font\\Color", "ColorInfo", "112233");
  zelvo::TMainForm& form = harness_->Open();
  QVERIFY(form.Settings_Menu->isEnabled());
  harness_->State().ProgramInfo.ShowLogo = true;  // read at start-up, outside the settings
  RunSettings([](TSettingsForm& settings) {
    QCOMPARE(settings.windowTitle(), QString("Настройки"));
    QCOMPARE(settings.PageControl->currentWidget(), settings.TabSheet1);
    QList<bool> checked;
    for (QCheckBox* box : settings.CheckBoxes) checked << box->isChecked();
    // The box order matches the flags read back in ValuesRoundTripThroughTheSettingsFile:
    // ShowLogo, CheckNewVersion, SavePositionForm, SaveArtist, IconTray, MinToTray, CloseToTray.
    // Here ShowLogo, SaveArtist and MinToTray are set, which gives boxes 0, 3 and 5.
    QCOMPARE(checked, (QList<bool>{true, false, false, true, false, true, false}));
    QCOMPARE(settings.FontComboBox->currentText(), QString("Courier"));
    QCOMPARE(settings.FontSize->currentText(), QString("14"));
    QCOMPARE(settings.WorkColorInfo, zelvo::MakeColor(0x11, 0x22, 0x33));
    // Freshly loaded values count as no change, so Apply starts disabled.
    QVERIFY(!settings.ApplyBt->isEnabled());
    QVERIFY(settings.FontComboBox->count() > 0);  // the installed fonts
    // The size list runs from 8 to 72; sizes outside it can still be typed, as
    // SizeBoxTakesOnlyUsableSizes shows.
    QCOMPARE(settings.FontSize->itemText(0), QString("8"));
    QCOMPARE(settings.FontSize->itemText(settings.FontSize->count() - 1), QString("72"));
  });
  // ModalTitles records each modal window the harness saw, with the last one at the back.
  QCOMPARE(harness_->ModalTitles().back(), QString("Настройки"));
}

void SettingsFormTest::LaidOutAtItsDesignedSize() {
  harness_->Open();
  RunSettings([](TSettingsForm& settings) {
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    QCOMPARE(settings.size(), QSize(403, 308));
    // Equal minimum and maximum sizes mean the window can't be resized.
    QCOMPARE(settings.minimumSize(), settings.maximumSize());
    // The sample keeps at least its designed size.
    settings.PageControl->setCurrentWidget(settings.TabSheet2);
    QVERIFY(settings.PreviewText->width() >= 240 && settings.PreviewText->height() >= 154);
    settings.close();
  });
}

void SettingsFormTest::ValuesRoundTripThroughTheSettingsFile() {
  zelvo::TMainForm& form = harness_->Open();
  // Hidden at first, so the icon showing later is caused by Apply.
  QVERIFY(!form.TrayIcon->isVisible());
  RunSettings([](TSettingsForm& settings) {
    const bool pattern[] = {false, true, true, false, true, false, true};
    // The pattern sets each box in the order of the flag list read back below, so those flags must
    // hold the same values as 0 and 1.
    for (int i = 0; i < 7; ++i) settings.CheckBoxes[i]->setChecked(pattern[i]);
    settings.FontComboBox->setEditText("Liberation Serif");
    settings.FontSize->setEditText("16");
    // Clicking a sample scheme sets all four colours; these are the colours read back from the
    // file below.
    settings.Labels[5]->clicked();  // "Пример 2"
    settings.ApplyBt->click();
    // After Apply the window holds nothing new, so the button is disabled again.
    QVERIFY(!settings.ApplyBt->isEnabled());
  });
  // IconTray shows at once.
  QVERIFY(form.TrayIcon->isVisible());

  // A fresh store reads what the file now holds.
  zelvo::SettingsStore stored(zelvo::SettingsLocation{harness_->Folder() / "config", harness_->Folder()});
  const std::pair<const char*, int> flags[] = {{"ShowLogo", 0},    {"CheckNewVersion", 1}, {"SavePositionForm", 1},
                                               {"SaveArtist", 0},  {"IconTray", 1},        {"MinToTray", 0},
                                               {"CloseToTray", 1}};
  for (const auto& [name, value] : flags) QCOMPARE(zelvo::ReadSettingInt(stored, "", name), value);
  QCOMPARE(zelvo::ReadSettingStr(stored, "Font", "FontName"), std::string("Liberation Serif"));
  QCOMPARE(zelvo::ReadSettingInt(stored, "Font", "FontSize"), 16);
  const std::pair<const char*, const char*> colours[] = {
      {"ColorName", "183717"}, {"ColorInfo", "376C3E"}, {"ColorText", "2E2C12"}, {"ColorRefrain", "2B677B"}};
  for (const auto& [name, text] : colours) QCOMPARE(zelvo::ReadSettingStr(stored, "Font\\Color", name), std::string(text));

  // The next start shows them in the window again.
  harness_->Open();
  RunSettings([](TSettingsForm& settings) {
    QCOMPARE(settings.CheckBoxes[1]->isChecked(), true);
    QCOMPARE(settings.CheckBoxes[3]->isChecked(), false);
    QCOMPARE(settings.CheckBoxes[6]->isChecked(), true);
    QCOMPARE(settings.FontComboBox->currentText(), QString("Liberation Serif"));
    QCOMPARE(settings.FontSize->currentText(), QString("16"));
    QCOMPARE(settings.WorkColorRefrain, zelvo::TextToColor("2B677B"));
  });
}

void SettingsFormTest::OkWithoutChangesSavesTheSettings() {
  harness_->Open();
  // OK with nothing changed still writes the file, so the default values appear in it.
  RunSettings([](TSettingsForm& settings) { settings.OKBt->click(); });
  QVERIFY(std::filesystem::exists(harness_->Folder() / "config" / "settings.reg"));
  // 3C20D9, 10 and Arial are the same values that DefaultBt puts in the window.
  QCOMPARE(zelvo::ReadSettingStr(harness_->Settings(), "Font\\Color", "ColorInfo"), std::string("3C20D9"));
  QCOMPARE(zelvo::ReadSettingInt(harness_->Settings(), "Font", "FontSize"), 10);
  QCOMPARE(zelvo::ReadSettingStr(harness_->Settings(), "Font", "FontName"), std::string("Arial"));
  // The hidden list is written with the settings: empty, 0 bytes.
  QCOMPARE(std::filesystem::file_size(harness_->Folder() / "config" / "hiddenlist.txt"), std::uintmax_t{0});
}

void SettingsFormTest::DefaultsThenCancelChangeNothing() {
  harness_->StoreFlag("CloseToTray", true);
  WriteSettingStr(harness_->Settings(), "Font\\Color", "ColorName", "ABCDEF");
  harness_->Open();
  // A copy taken before the window opens, to show afterwards that Cancel left the flags alone.
  const zelvo::ProgramTP flagsBefore = harness_->State().ProgramInfo;
  RunSettings([](TSettingsForm& settings) {
    // Defaults fill the window only: every box but the last is checked and the colours and font
    // return to their defaults, which counts as a change and enables Apply.
    settings.DefaultBt->click();
    QList<bool> checked;
    for (QCheckBox* box : settings.CheckBoxes) checked << box->isChecked();
    QCOMPARE(checked, (QList<bool>{true, true, true, true, true, true, false}));
    QCOMPARE(settings.FontComboBox->currentText(), QString("Arial"));
    QCOMPARE(settings.FontSize->currentText(), QString("10"));
    QCOMPARE(settings.WorkColorName, zelvo::TextToColor("000040"));
    QCOMPARE(settings.WorkColorInfo, zelvo::TextToColor("3C20D9"));
    QVERIFY(settings.ApplyBt->isEnabled());
    settings.CancelBt->click();
  });
  // Cancel discarded the defaults, so the CloseToTray set before Open and the ColorName ABCDEF
  // survive, both in the state and in the file.
  QCOMPARE(harness_->State().ProgramInfo.CloseToTray, true);
  QCOMPARE(harness_->State().ProgramInfo.ShowLogo, flagsBefore.ShowLogo);
  QCOMPARE(harness_->State().ProgramInfo.CheckNewVersion, flagsBefore.CheckNewVersion);
  QCOMPARE(harness_->State().FontInfo.ColorName, zelvo::TextToColor("ABCDEF"));
  QCOMPARE(zelvo::ReadSettingStr(harness_->Settings(), "Font\\Color", "ColorName"), std::string("ABCDEF"));
}

void SettingsFormTest::CancelAfterApplyKeepsWhatWasApplied() {
  harness_->Open();
  RunSettings([](TSettingsForm& settings) {
    // Applied at once, so FF9FA7 reaches the state and the file; the next scheme is dropped by
    // Cancel.
    settings.Labels[6]->clicked();  // "Пример 3"
    settings.ApplyBt->click();
    settings.Labels[5]->clicked();  // "Пример 2", never applied
    settings.CancelBt->click();
  });
  QCOMPARE(harness_->State().FontInfo.ColorInfo, zelvo::TextToColor("FF9FA7"));
  QCOMPARE(zelvo::ReadSettingStr(harness_->Settings(), "Font\\Color", "ColorInfo"), std::string("FF9FA7"));
}

void SettingsFormTest::EditsEnableApply_data() {
  QTest::addColumn<int>("edit");
  QTest::addColumn<bool>("enabled");
  // The second column says whether Apply must end enabled; the first picks a branch of the switch
  // in EditsEnableApply, where 0 does nothing.
  QTest::newRow("nothing") << 0 << false;
  QTest::newRow("click on a check box") << 1 << true;
  QTest::newRow("focus moved to a check box by the keyboard") << 2 << true;
  // Focus that arrives because the window becomes active is not a user's choice, so it must not
  // enable Apply, while Tab focus in the row above does.
  QTest::newRow("focus given to a check box by the window") << 3 << false;
  QTest::newRow("colour dialog cancelled") << 4 << false;
  QTest::newRow("colour chosen") << 5 << true;
  QTest::newRow("example scheme") << 6 << true;
  QTest::newRow("font name typed") << 7 << true;
  QTest::newRow("size chosen from the list") << 8 << true;
  QTest::newRow("defaults") << 9 << true;
  QTest::newRow("focus into the font box and out") << 10 << false;
  QTest::newRow("focus into the size box and out") << 11 << false;
  QTest::newRow("size list opened and closed without a choice") << 12 << false;
  // Choosing the size already in use, 10, is no change, so Apply stays disabled.
  QTest::newRow("the size in use chosen again") << 13 << false;
}

void SettingsFormTest::EditsEnableApply() {
  QFETCH(int, edit);
  QFETCH(bool, enabled);
  harness_->Open();
  RunSettings([&](TSettingsForm& settings) {
    // Replaces the colour dialog: edit 4 acts as Cancel by returning no colour, and every other
    // edit gets 010203.
    settings.ChooseColour = [edit](const QColor&) -> std::optional<QColor> {
      if (edit == 4) return std::nullopt;
      return QColor(1, 2, 3);
    };
    switch (edit) {
      case 1:
        // A real mouse click, so the box toggles through its own event handling.
        QTest::mouseClick(settings.CheckBoxes[2], Qt::LeftButton);
        break;
      case 2:
      case 3: {
        // Tab focus stands for the keyboard and ActiveWindowFocusReason for the window itself;
        // only the first should count as an edit.
        QFocusEvent focus(QEvent::FocusIn, edit == 2 ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(settings.CheckBoxes[4], &focus);
        break;
      }
      case 4:
      case 5:
        // Labels[3] opens the colour chooser; with the stub above, edit 4 cancels it and edit 5
        // picks a colour.
        settings.Labels[3]->clicked();
        break;
      case 6:
        settings.Labels[4]->clicked();
        break;
      case 7:
        QTest::keyClicks(settings.FontComboBox->lineEdit(), "x");
        break;
      case 8:
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the test emits it to stand in for a pick from the list.
        settings.FontSize->setCurrentIndex(5);
        emit settings.FontSize->activated(5);
        break;
      case 9:
        settings.DefaultBt->click();
        break;
      case 10:
      case 11: {
        // Focus goes into the edit field and out again without typing, so no text changes.
        QLineEdit* box = (edit == 10 ? settings.FontComboBox : settings.FontSize)->lineEdit();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        break;
      }
      case 12:
        // The popup needs a shown window, and TabSheet2, which holds the size box, is made current
        // before the popup opens.
        settings.show();
        settings.PageControl->setCurrentWidget(settings.TabSheet2);
        settings.FontSize->showPopup();
        settings.FontSize->hidePopup();
        break;
      case 13: {
        // 10 is the size in use when the standard library starts, so this pick repeats it.
        const int inUse = settings.FontSize->findText("10");
        settings.FontSize->setCurrentIndex(inUse);
        emit settings.FontSize->activated(inUse);
        break;
      }
      default:
        break;
    }
    QCOMPARE(settings.ApplyBt->isEnabled(), enabled);
  });
}

void SettingsFormTest::SamplePartsChooseTheirColours() {
  harness_->Open();
  RunSettings([](TSettingsForm& settings) {
    QColor offered;
    // Records the colour the window offers, which is the part's current colour, and always answers
    // 123456.
    settings.ChooseColour = [&offered](const QColor& initial) -> std::optional<QColor> {
      offered = initial;
      return QColor(0x12, 0x34, 0x56);
    };
    // Each hot-spot name in the sample is paired with the member it edits, which is read and
    // checked through the member pointer.
    const std::pair<const char*, zelvo::TColor TSettingsForm::*> links[] = {
        {"heading_link", &TSettingsForm::WorkColorName},
        {"info_link", &TSettingsForm::WorkColorInfo},
        {"text_link", &TSettingsForm::WorkColorText},
        {"refrain_link", &TSettingsForm::WorkColorRefrain}};
    for (const auto& [link, colour] : links) {
      const zelvo::TColor before = settings.*colour;
      settings.PreviewTextHotSpotClick(link);
      // The dialog must start from the part's current colour, for example the default info colour
      // "3C20D9".
      QCOMPARE(Hex(offered), QString::fromStdString(zelvo::ColorToText(before)));
      QCOMPARE(settings.*colour, zelvo::MakeColor(0x12, 0x34, 0x56));
    }
    // The sample shows the chosen colours.
    QCOMPARE(ColourOf(*settings.PreviewText->document(), "Припев"), QString("123456"));
  });
}

void SettingsFormTest::PreviewShowsEachPartInItsColourAndSize() {
  harness_->Open();
  RunSettings([](TSettingsForm& settings) {
    settings.Labels[6]->clicked();  // "Пример 3": 400006, FF9FA7, 6C1325, E82837
    // setEditText is programmatic and does not emit textEdited, so the signal is emitted by hand
    // to make the sample follow the new size.
    settings.FontSize->setEditText("20");
    emit settings.FontSize->lineEdit()->textEdited("20");
    const QTextDocument& page = *settings.PreviewText->document();
    struct Part {
      const char* text;
      const char* colour;
      bool bold;
      bool italic;
    };
    const Part parts[] = {{"Название песни", "400006", true, false},
                          {"Инфо о песне", "FF9FA7", false, true},
                          {"Текст песни", "6C1325", false, false},
                          {"Припев", "E82837", false, true}};
    // Each of the four parts is a link in the sample, with its scheme colour, its own weight and
    // slant, and the typed size 20.
    for (const Part& part : parts) {
      const QTextCharFormat format = FormatOf(page, part.text);
      QCOMPARE(Hex(format.foreground().color()), QString(part.colour));
      QCOMPARE(format.fontWeight() >= QFont::Bold, part.bold);
      QCOMPARE(format.fontItalic(), part.italic);
      QCOMPARE(format.fontPointSize(), 20.0);
      QVERIFY(format.isAnchor());
      QVERIFY(!format.fontUnderline());  // only a link under the mouse or pressed is underlined
    }
  });
}

void SettingsFormTest::ApplyShowsThePageInViewAgain_data() {
  QTest::addColumn<int>("pageKind");
  QTest::addColumn<QString>("shownText");
  // The int casts let the page kinds go into an int column, which is compared with
  // State().PageKind.
  QTest::newRow("track") << int(zelvo::kTrackPage) << "Утро";
  QTest::newRow("library") << int(zelvo::kLibraryPage) << "Добро пожаловать";
  QTest::newRow("artist") << int(zelvo::kArtistPage) << "О группе";
}

void SettingsFormTest::ApplyAfterASeparatorLeavesTheViewEmpty() {
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);  // a track
  // Index 3 is a separator row; picking it clears the view instead of showing a page.
  harness_->PickTrack(3);  // "-- CD 2 --" clears the view
  QVERIFY(form.ViewText->toPlainText().isEmpty());
  RunSettings([](TSettingsForm& settings) {
    settings.Labels[6]->clicked();
    settings.ApplyBt->click();
  });
  // Apply has no page to redraw, so the view stays empty and the status line reports no error.
  QVERIFY(form.ViewText->toPlainText().isEmpty());
  QVERIFY(!form.StatusTrack->text().contains("Ошибка"));
}

void SettingsFormTest::ApplyShowsThePageInViewAgain() {
  QFETCH(int, pageKind);
  QFETCH(QString, shownText);
  zelvo::TMainForm& form = harness_->OpenShown();  // shows the library page
  // OpenShown starts on the library page; choosing the artist moves to the artist page, and
  // picking a track moves to the track page.
  if (pageKind != zelvo::kLibraryPage) harness_->ChooseArtist("Группа");  // the artist page
  if (pageKind == zelvo::kTrackPage) harness_->PickTrack(1);
  QCOMPARE(harness_->State().PageKind, pageKind);
  // The text must not already have the new colour, or the comparison after Apply would prove
  // nothing.
  QVERIFY(ColourOf(*form.ViewText->document(), shownText) != QString("400006"));

  RunSettings([](TSettingsForm& settings) {
    settings.Labels[6]->clicked();  // the title colour 400006
    settings.ApplyBt->click();
  });
  // Apply redraws the same page instead of switching to another one.
  QCOMPARE(harness_->State().PageKind, pageKind);
  QCOMPARE(ColourOf(*form.ViewText->document(), shownText), QString("400006"));
}

void SettingsFormTest::SizeBoxTakesOnlyUsableSizes_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<SizeEdit>("how");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("beep");
  // Columns: the text in the box before the edit, how the edit is made, what is typed, pasted or
  // dropped, the text the box must end with, and whether a beep is expected. A refused edit leaves
  // the text as it was and beeps.
  QTest::newRow("typed digit") << "1" << SizeEdit::Type << "2" << "12" << false;
  QTest::newRow("typed letter") << "10" << SizeEdit::Type << "a" << "10" << true;
  QTest::newRow("typed sign") << "10" << SizeEdit::Type << "-" << "10" << true;
  // Appending 9 to 163 would give 1639, one past 1638, the largest size that the next row still
  // accepts.
  QTest::newRow("typed digit past the largest size") << "163" << SizeEdit::Type << "9" << "163" << true;
  QTest::newRow("typed digits up to the largest size") << "16" << SizeEdit::Type << "38" << "1638" << false;
  QTest::newRow("pasted number") << "10" << SizeEdit::Paste << "24" << "24" << false;
  QTest::newRow("pasted smallest size") << "10" << SizeEdit::Paste << "1" << "1" << false;
  QTest::newRow("pasted text with a letter") << "10" << SizeEdit::Paste << "12a" << "10" << true;
  QTest::newRow("pasted negative number") << "10" << SizeEdit::Paste << "-12" << "10" << true;
  QTest::newRow("pasted number past 32 bits") << "10" << SizeEdit::Paste << "99999999999" << "10" << true;
  // 4294967308 is 2^32 + 12; cut to 32 bits it would read as 12, so the box must refuse it whole
  // instead of showing 12.
  QTest::newRow("pasted number that wraps to a small one") << "10" << SizeEdit::Paste << "4294967308" << "10"
                                                           << true;
  // Dropped at the end, so "4" after "1" reads "14".
  QTest::newRow("dropped number") << "1" << SizeEdit::Drop << "4" << "14" << false;
  QTest::newRow("dropped text") << "10" << SizeEdit::Drop << "x" << "10" << true;
}

void SettingsFormTest::SizeBoxTakesOnlyUsableSizes() {
  QFETCH(QString, start);
  QFETCH(SizeEdit, how);
  QFETCH(QString, input);
  QFETCH(QString, shown);
  QFETCH(bool, beep);
  harness_->Open();
  RunSettings([&](TSettingsForm& settings) {
    // setEditText sets the start text without emitting textEdited, so the sample keeps the size 10
    // in use until a real edit.
    settings.FontSize->setEditText(start);
    EditSizeBox(*settings.FontSize->lineEdit(), how, input);
    QCOMPARE(settings.FontSize->currentText(), shown);
    QCOMPARE(beeps_ > 0, beep);
    // The sample follows every size the box takes.
    QCOMPARE(FormatOf(*settings.PreviewText->document(), "Текст песни").fontPointSize(),
             beep ? 10.0 : shown.toDouble());
    settings.ApplyBtClick();
  });
  // Apply stores whatever the box shows, so after the refused edit in the "163" row it still
  // applies 163.
  QCOMPARE(harness_->State().FontInfo.FontSize, shown.toInt());
}

void SettingsFormTest::EmptySizeBoxShowsZeroAndApplyKeepsTheSize() {
  WriteSettingInt(harness_->Settings(), "Font", "FontSize", 12);
  harness_->Open();
  RunSettings([this](TSettingsForm& settings) {
    QLineEdit& edit = *settings.FontSize->lineEdit();
    edit.selectAll();
    // Deleting the whole text leaves an empty field, which the box shows as 0 without a beep.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(settings.FontSize->currentText(), QString("0"));
    QCOMPARE(beeps_, 0);
    // A sample scheme is chosen so that Apply has something besides the size to take.
    settings.Labels[4]->clicked();
    settings.ApplyBt->click();
    // 0 is no size the pages draw: the size in use stays, with a beep, and shows again.
    QVERIFY(beeps_ > 0);
    QCOMPARE(settings.FontSize->currentText(), QString("12"));
  });
  // The size stays 12 in both the state and the file, while the scheme's colours are still taken.
  QCOMPARE(harness_->State().FontInfo.FontSize, 12);
  QCOMPARE(zelvo::ReadSettingInt(harness_->Settings(), "Font", "FontSize"), 12);
  QCOMPARE(harness_->State().FontInfo.ColorInfo, zelvo::TextToColor("3C20D9"));  // the rest applied
}

void SettingsFormTest::LargestSizeIsDrawnByTheTextView() {
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  RunSettings([](TSettingsForm& settings) {
    // 1638 is the largest size the box accepts, as SizeBoxTakesOnlyUsableSizes shows.
    settings.FontSize->setEditText("1638");
    settings.ApplyBtClick();
  });
  QCOMPARE(harness_->State().FontInfo.FontSize, 1638);
  const QTextDocument& page = *form.ViewText->document();
  QCOMPARE(FormatOf(page, "Утро").fontPointSize(), 1638.0);
  // The track's information line is drawn one point smaller than the set size, 1637 here.
  QCOMPARE(FormatOf(page, "Музыка: А").fontPointSize(), 1637.0);  // the information line
}

QTEST_MAIN(SettingsFormTest)
#include "settings_form_test.moc"
