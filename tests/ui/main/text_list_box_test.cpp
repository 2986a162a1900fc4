// The track list's horizontal extent follows its widest item through every kind of change.
#include <QScrollBar>
#include <QTest>

#include "ui/app/text_list_box.h"

using zelvo::TTextListBox;

class TextListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void WidestItemFollowsChanges_data();
  void WidestItemFollowsChanges();
  void FontChangeRemeasures();
  void ScrollRangeCoversWidestItem();
};

namespace {
// The one change applied after SetItems in each row; Add applies nothing further, so its row
// checks the widest of the items as set.
enum class Step { Add, RemoveRow0, RemoveLast, Clear };
}
Q_DECLARE_METATYPE(Step)

void TextListBoxTest::WidestItemFollowsChanges_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<Step>("step");
  QTest::addColumn<QString>("expectedWidest");  // the item whose width W must equal; "" for 0

  // Much wider than the 60-pixel list, so every width checked exceeds the viewport.
  const QString longName = "Очень длинное название песни";
  QTest::newRow("adding keeps the widest") << QStringList{"a", longName, "bb"} << Step::Add << longName;
  // Removing the widest item at row 0 must re-measure the rest, leaving "bb" widest.
  QTest::newRow("removing the widest remeasures") << QStringList{longName, "bb", "a"} << Step::RemoveRow0 << "bb";
  QTest::newRow("removing a narrower one keeps W") << QStringList{"bb", longName, "a"} << Step::RemoveLast << longName;
  QTest::newRow("clearing gives 0") << QStringList{"bb", longName} << Step::Clear << "";
}

void TextListBoxTest::WidestItemFollowsChanges() {
  QFETCH(QStringList, items);
  QFETCH(Step, step);
  QFETCH(QString, expectedWidest);

  TTextListBox list;
  list.resize(60, 100);
  list.SetItems(items);
  switch (step) {
    case Step::Add: break;
    case Step::RemoveRow0: delete list.takeItem(0); break;
    case Step::RemoveLast: delete list.takeItem(list.count() - 1); break;
    case Step::Clear: list.clear(); break;
  }
  // ItemWidth measures a string the way the list measures its items, so the expectation follows
  // the list's current font.
  const int expected = expectedWidest.isEmpty() ? 0 : list.ItemWidth(expectedWidest);
  QCOMPARE(list.WidestItemWidth(), expected);
}

void TextListBoxTest::FontChangeRemeasures() {
  TTextListBox list;
  list.SetItems({"short", "a much longer line"});
  const int before = list.WidestItemWidth();
  QFont bigger = list.font();
  // Tripling the point size makes a width left over from the old font smaller than the new one, so
  // only a re-measure passes.
  bigger.setPointSize(bigger.pointSize() * 3);
  list.setFont(bigger);
  QVERIFY(list.WidestItemWidth() > before);
  QCOMPARE(list.WidestItemWidth(), list.ItemWidth("a much longer line"));
}

void TextListBoxTest::ScrollRangeCoversWidestItem() {
  TTextListBox list;
  list.resize(80, 120);
  // Shown, so the view computes a scroll range; 60 'W' characters are far wider than the 80-pixel
  // list.
  list.show();
  list.SetItems({"x", QString(60, QLatin1Char('W'))});
  QCoreApplication::processEvents();
  // The range is the widest item minus the viewport width, so scrolling to the end shows its last
  // pixel.
  QCOMPARE(list.horizontalScrollBar()->maximum(), list.WidestItemWidth() - list.viewport()->width());
  list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
  delete list.takeItem(1);
  // Removing the wide item resets the scroll position at once, while the range reaches 0 only
  // after the events below.
  QCOMPARE(list.horizontalScrollBar()->value(), 0);
  QCoreApplication::processEvents();  // the view lays its rows out again
  QCOMPARE(list.horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TextListBoxTest)
#include "text_list_box_test.moc"
