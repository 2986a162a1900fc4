// Every window of the main window's road shows its texts whole at the interface font: the
// labels, buttons, check boxes and group boxes fit their texts, and each window is wide
// enough for its caption in the title bar. Run at scale 1 and again at scale 2.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "main_form_harness.h"
#include "ui/app/elided_label.h"
#include "ui/app/interface_font.h"
#include "ui/look/caption_room.h"
#include "ui/windows/hidden_form.h"

using zelvo::test::MainFormHarness;

namespace {

// Checks that the texts in the main window, and in the windows it opens, are not cut off at the
// interface font. CutText judges one widget according to its kind. CutTexts walks a shown window,
// every tab page included, and collects the cut texts, plus the caption when the window is
// narrower than CaptionRoom; the tests then compare that list with an empty one. Each test gets a
// fresh harness with the standard library written in init. Modal windows are inspected from a
// modal script that shows, measures and closes them before their opener returns. Plain removes the
// '&' mnemonic markers, so "&Save" is measured as "Save".
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// What of `widget` is cut; empty when its text shows whole.
QString CutText(const QWidget& widget) {
  // Widths are measured with the widget's own font, which UseInterfaceFont set up in initTestCase.
  const QFontMetrics metrics(widget.font());
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    // Wrapping labels, empty labels and elided labels are passed. Rich text is skipped as well,
    // because its drawn width is not the advance of the plain string.
    if (label->wordWrap() || label->text().isEmpty() || qobject_cast<const zelvo::ElidedLabel*>(label)) return {};
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return {};
    // The report carries the label's text as set, markers included, not the stripped form that was
    // measured.
    return metrics.horizontalAdvance(Plain(label->text())) <= label->contentsRect().width() ? QString() : label->text();
  }
  if (const auto* box = qobject_cast<const QCheckBox*>(&widget)) {
    // Check boxes are judged by their size hint, so the room taken by the indicator counts too.
    return box->sizeHint().width() <= box->width() ? QString() : box->text();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    if (button->text().isEmpty()) return {};
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // A button needs its text width plus the style's button margin plus 2 pixels. For example, 60
    // px of text and a 6 px margin need a button at least 68 px wide.
    const int needed = metrics.horizontalAdvance(Plain(button->text())) + margin + 2;
    return needed <= button->width() ? QString() : button->text();
  }
  if (const auto* tree = qobject_cast<const QTreeWidget*>(&widget)) {
    // Every row in view, every column wide enough for its text and the item's padding.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = tree->topLevelItem(row);
      // A row that lies partly outside the viewport counts as cut, and is reported as "row "
      // followed by its first column.
      if (!tree->viewport()->rect().contains(tree->visualItemRect(item))) return "row " + item->text(0);
      for (int column = 0; column < tree->columnCount(); ++column) {
        // Each cell needs 6 pixels of padding on top of its text width.
        if (metrics.horizontalAdvance(item->text(column)) + 6 > tree->columnWidth(column)) return item->text(column);
      }
    }
    return {};
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
    // A group box title needs 16 pixels on top of its text width.
    const int needed = metrics.horizontalAdvance(Plain(group->title())) + 16;
    return needed <= group->width() ? QString() : group->title();
  }
  return {};
}

// The cut texts of a shown window, each with the size of its control, and its caption when
// the window is too narrow for it.
QStringList CutTexts(QWidget& window) {
  QStringList cut;
  // CaptionRoom gives the width the title bar needs, so a narrower window lists its caption first.
  if (window.width() < zelvo::CaptionRoom(window)) cut << "caption " + window.windowTitle();
  // Every page of a tab widget is laid out, shown or not.
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int page = 0; page < tabs->count(); ++page) {
      // Each page is made current and events are processed so that the page is laid out before it
      // is measured. Page 0 is selected again afterwards.
      tabs->setCurrentIndex(page);
      QCoreApplication::processEvents();
      for (QWidget* child : tabs->widget(page)->findChildren<QWidget*>()) {
        // Only the current page is shown at this point, so isVisibleTo lets through just that
        // page's children and any visible widgets outside the tabs.
        if (child->isVisibleTo(&window) && !CutText(*child).isEmpty()) cut << CutText(*child);
      }
    }
    tabs->setCurrentIndex(0);
  }
  // This full walk finds the first tab page's widgets and the widgets outside the tabs again, so
  // the same text can be listed twice.
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isVisibleTo(&window) && !CutText(*child).isEmpty()) cut << CutText(*child);
  }
  // Texts found by both walks are kept only once.
  cut.removeDuplicates();
  return cut;
}

}  // namespace

class CaptionsFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { zelvo::ui::UseInterfaceFont(); }
  void init();
  void cleanup() { harness_.reset(); }
  void MainWindow();
  void WindowsOfTheMainWindow_data();
  void WindowsOfTheMainWindow();
  void HiddenArtists();

 private:
  std::unique_ptr<MainFormHarness> harness_;
};

void CaptionsFitTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
}

void CaptionsFitTest::MainWindow() {
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  QCOMPARE(CutTexts(form), QStringList());
}

void CaptionsFitTest::WindowsOfTheMainWindow_data() {
  QTest::addColumn<QString>("opener");
  QTest::newRow("artist list") << "ListArBt";
  QTest::newRow("settings") << "Settings_Menu";
  QTest::newRow("update") << "Update_Menu";
  QTest::newRow("details") << "DetailBt";
  QTest::newRow("about") << "About_Menu";
  QTest::newRow("licence") << "License_Menu";
  QTest::newRow("keys") << "Keys_Menu";
  QTest::newRow("PDF of the text") << "SavePdf_Menu";
}

void CaptionsFitTest::WindowsOfTheMainWindow() {
  QFETCH(QString, opener);
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  // The list starts as "not opened", so the row fails if the opener never brought up a modal
  // dialog.
  QStringList cut{"not opened"};
  // The script runs while the dialog is modal: it shows the dialog, waits for it to be exposed,
  // measures it and closes it so that the opener can return.
  harness_->SetModalScript([&cut](QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    cut = CutTexts(dialog);
    dialog.close();
  });
  // Only the row's opener matches one of these: buttons are clicked and menu actions are
  // triggered.
  if (opener == "ListArBt") form.ListArBt->click();
  if (opener == "DetailBt") form.DetailBt->click();
  const std::pair<const char*, QAction*> actions[] = {{"Settings_Menu", form.Settings_Menu},
                                                       {"Update_Menu", form.Update_Menu},
                                                       {"About_Menu", form.About_Menu},
                                                       {"License_Menu", form.License_Menu},
                                                       {"Keys_Menu", form.Keys_Menu},
                                                       {"SavePdf_Menu", form.SavePdf_Menu}};
  for (const auto& [name, action] : actions) {
    if (opener == QLatin1String(name)) action->trigger();
  }
  QCOMPARE(cut, QStringList());
}

void CaptionsFitTest::HiddenArtists() {
  harness_->Open();
  // The name is added straight to the state after Open, so the window has a row to measure.
  harness_->State().HiddenArtists.Add("Группа");
  zelvo::THiddenForm hidden(harness_->State(), harness_->Settings(), harness_->Messages(), nullptr);
  hidden.show();
  QVERIFY(QTest::qWaitForWindowExposed(&hidden));
  QCOMPARE(CutTexts(hidden), QStringList());
}

QTEST_MAIN(CaptionsFitTest)
#include "captions_fit_test.moc"
