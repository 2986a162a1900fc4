// What the lists and the text page look like under a dark desktop palette, judged by the
// pixels drawn: the text must stand out from its background as much as WCAG asks.
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include "core/text/cp1251.h"
#include "ui/look/readable_colours.h"
#include "ui/pages/view/text_view.h"
#include "ui/search/search_result_model.h"
#include "ui/windows/artist_table_model.h"
#include "ui/windows/link_label.h"

using zelvo::ui::ContrastRatio;
using zelvo::ui::kReadableContrast;

namespace {

// A dark scheme as desktops give one: light text on a dark window.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(230, 230, 230);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Link, QColor(120, 170, 255));
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  return palette;
}

// A palette the desktop changes to while the program runs. Qt tells the widgets once the
// application runs its event loop (exec), which a test does not: the view is told as Qt
// would tell it.
void SetDesktopPalette(const QPalette& palette, QWidget& widget) {
  QApplication::setPalette(palette);
  QEvent changed(QEvent::ApplicationPaletteChange);
  QApplication::sendEvent(&widget, &changed);
}

// The colours drawn in a part of a picture: the one that covers most of it (the
// background), and the one that stands out from it most (the ink of the text).
struct Drawn {
  QColor background;
  QColor ink;
};

Drawn DrawnIn(const QImage& picture, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
  }
  QRgb background = 0;
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it.value() > counts.value(background)) background = it.key();
  }
  QColor ink = QColor(background);
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (ContrastRatio(QColor(it.key()), QColor(background)) > ContrastRatio(ink, QColor(background))) ink = QColor(it.key());
  }
  return {QColor(background), ink};
}

}  // namespace

class DarkPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void ContrastFollowsTheWcagFormula_data();
  void ContrastFollowsTheWcagFormula();
  void StripedRowsKeepDarkTextOnTheirLightBackgrounds();
  void PageInColoursHardToReadOnTheDarkWindowIsDrawnOnWhite();
  void PageThatReadsWellKeepsTheDarkWindowAndFollowsThePalette();
  void TextLinksReadOnTheDarkWindow();
};

void DarkPaletteTest::initTestCase() {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(DarkPalette());
}

void DarkPaletteTest::ContrastFollowsTheWcagFormula_data() {
  QTest::addColumn<QColor>("first");
  QTest::addColumn<QColor>("second");
  QTest::addColumn<double>("ratio");
  QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
  QTest::newRow("the same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
  QTest::newRow("grey 119 on white, just short") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
  QTest::newRow("navy on the dark window") << QColor(0, 0, 128) << QColor(35, 35, 35) << 1.02;
  QTest::newRow("order does not matter") << QColor(35, 35, 35) << QColor(0, 0, 128) << 1.02;
}

void DarkPaletteTest::ContrastFollowsTheWcagFormula() {
  QFETCH(QColor, first);
  QFETCH(QColor, second);
  QFETCH(double, ratio);
  QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(first, second))));
}

// Both lists keep their light stripes under any palette; their text must be dark on them.
void DarkPaletteTest::StripedRowsKeepDarkTextOnTheirLightBackgrounds() {
  const std::vector<zelvo::tlist> found{{zelvo::Utf8ToCp1251("Исполнитель один"), "Album", "Track", {}},
                                        {zelvo::Utf8ToCp1251("Исполнитель два"), "Album", "Track", {}}};
  zelvo::SearchResultModel results;
  results.Show(std::make_shared<zelvo::ListedTracks>(found));
  const std::uint32_t rows[] = {0, 1};
  results.Append(rows);
  const std::vector<zelvo::tlist> chain{{"Artist one", {}, {}, "3"}, {"Artist two", {}, {}, "12"}};
  zelvo::ArtistTableModel artists(chain);
  artists.Fill({});
  for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{&results, &artists}) {
    QTableView view;
    view.setModel(model);
    view.resize(400, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage picture = view.viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
      const QRect cell = view.visualRect(model->index(row, 1)).adjusted(1, 1, -1, -1);
      const Drawn drawn = DrawnIn(picture, cell);
      QCOMPARE(drawn.background, row == 1 ? QColor(240, 245, 255) : QColor(Qt::white));
      QVERIFY2(ContrastRatio(drawn.ink, drawn.background) >= kReadableContrast,
               qPrintable(QString("row %1: %2 on %3").arg(row).arg(drawn.ink.name(), drawn.background.name())));
    }
  }
}

void DarkPaletteTest::PageInColoursHardToReadOnTheDarkWindowIsDrawnOnWhite() {
  const struct {
    const char* what;
    QColor defaultColour;  // invalid: none set
    std::string page;
  } cases[] = {
      {"the default text colour, navy", QColor(0, 0, 128), "<p>Navy text of the page</p>"},
      {"a colour of the page, violet", QColor(), "<p><font color=\"#3C20D9\">Violet refrain line</font></p>"},
  };
  for (const auto& c : cases) {
    zelvo::ui::TextView view;
    view.resize(300, 120);
    if (c.defaultColour.isValid()) view.SetDefaultTextColor(c.defaultColour);
    view.LoadPage(c.page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage picture = view.viewport()->grab().toImage();
    const Drawn drawn = DrawnIn(picture, picture.rect());
    QVERIFY2(drawn.background == QColor(Qt::white), c.what);
    QVERIFY2(ContrastRatio(drawn.ink, drawn.background) >= kReadableContrast,
             qPrintable(QString("%1: %2 on %3").arg(c.what, drawn.ink.name(), drawn.background.name())));
  }
}

void DarkPaletteTest::PageThatReadsWellKeepsTheDarkWindowAndFollowsThePalette() {
  zelvo::ui::TextView view;
  view.resize(300, 120);
  view.SetDefaultTextColor(QColor(0, 0, 128));
  view.ShowPlainText("Some words");
  QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::white));
  // Light text reads well on the dark window, which stays.
  view.SetDefaultTextColor(QColor(250, 250, 210));
  QCOMPARE(view.palette().color(QPalette::Base), QColor(35, 35, 35));
  // A light desktop palette chosen while the program runs: navy reads well on its window.
  view.SetDefaultTextColor(QColor(0, 0, 128));
  QPalette light;
  light.setColor(QPalette::Base, QColor(250, 250, 245));
  SetDesktopPalette(light, view);
  QCOMPARE(view.palette().color(QPalette::Base), QColor(250, 250, 245));
  SetDesktopPalette(DarkPalette(), view);
  QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::white));
}

// The program's links (navy, blue while the mouse is over them) would hardly show on a dark
// window: they are drawn in a colour that reads there, with the mouse over them or not.
void DarkPaletteTest::TextLinksReadOnTheDarkWindow() {
  QWidget window;
  window.resize(200, 40);
  auto* link = new zelvo::LinkLabel("Показать статистику", &window);
  link->setGeometry(4, 4, 180, 24);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const bool hover : {false, true}) {
    if (hover) {
      QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
      QApplication::sendEvent(link, &enter);
    }
    const QImage picture = link->grab().toImage();
    const Drawn drawn = DrawnIn(picture, picture.rect());
    QCOMPARE(drawn.background, QColor(53, 53, 53));
    QVERIFY2(ContrastRatio(drawn.ink, drawn.background) >= kReadableContrast,
             qPrintable(QString("hover %1: %2 on %3").arg(hover).arg(drawn.ink.name(), drawn.background.name())));
  }
}

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
