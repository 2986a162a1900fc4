// Repair of pages before showing: style sheets, element nesting, hostile input.
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>

#include <string>

#include "ui/pages/view/markup_limits.h"
#include "ui/pages/view/page_repair.h"
#include "ui/pages/view/style_sheet_repair.h"

using zelvo::ui::LimitMarkup;
using zelvo::ui::MarkupLimits;
using zelvo::ui::RepairedPage;
using zelvo::ui::RepairPage;
using zelvo::ui::RepairPageForViewer;
using zelvo::ui::RepairStyleSheet;

namespace {

// A library page as the program writes it: style sheet after the head, in comment markers,
// colours without "#", then a body that closes its elements in the wrong order.
const char* const kDisorderedPage =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n<title>T &amp; T</title>\r\n</head>\r\n"
    "<style type=\"text/css\">\r\n<!--\r\nbody,td,th {color: 000080}\r\n.Style_1 {color: 3C20D9;}\r\n-->\r\n"
    "</style>\r\n<body>\r\n<font color=\"#000080\">one<i><font color=\"#3C20D9\">two</i></font>three</font>\r\n"
    "<script>document.write('x')</script></body>\r\n</html>\r\n";

// A text in, the text it must become.
struct RewriteCase {
  // Name of the data row, passed to QTest::newRow; test output reports a failure under this name.
  const char* tag;
  const char* input;
  const char* expected;
};

// Declares the "input" and "expected" columns and adds one row per case. It must run inside a
// _data slot, and the matching test slot has to QFETCH these exact column names.
void AddRewriteCases(std::initializer_list<RewriteCase> cases) {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  for (const RewriteCase& c : cases) QTest::newRow(c.tag) << QString(c.input) << QString(c.expected);
}

}  // namespace

// QTest runs each private slot as a test. A slot named X_data supplies the rows that X runs once
// each.
class PageRepairTest : public QObject {
  Q_OBJECT

 private slots:
  void NestingIsLimited_data();
  void NestingIsLimited();
  void MarkupIsBoundedBeforeParsing_data();
  void MarkupIsBoundedBeforeParsing();
  void StyleSheetRepairs_data();
  void StyleSheetRepairs();
  void PageGetsOneHeadWithTitleAndStyleSheet();
  void MisnestedFormattingIsNestedAsBrowsersDo();
  void TextAndAttributesStayEscaped();
  void ColoursInAttributesGetTheirHash_data();
  void ColoursInAttributesGetTheirHash();
  void ImagesAndLinksAreListedAsWritten();
  void DeeplyNestedTablesKeepTheirText();
  void HostileInputAlwaysYieldsADocument_data();
  void HostileInputAlwaysYieldsADocument();
  void RandomAndTruncatedPagesNeverCrash();
};

void PageRepairTest::NestingIsLimited_data() {
  AddRewriteCases({
      {"shallow page unchanged", "<div><b>x</b><br><img src=a></div>", "<div><b>x</b><br><img src=a></div>"},
      {"too deep start tag dropped", "<b><i><u><s class=x>x</s></u></i></b>", "<b><i><u>x</s></u></i></b>"},
      {"closed elements free their depth", "<b>1</b><B>2</B><b>3</b><b>4</b>", "<b>1</b><B>2</B><b>3</b><b>4</b>"},
      {"implicitly closed elements not counted", "<p>a<p>b<li>c<td>d<b><i><u>x", "<p>a<p>b<li>c<td>d<b><i><u>x"},
      {"end tag closes misnested ones inside", "<b><i></b><u><s><a>x", "<b><i></b><u><s><a>x"},
      {"end tag in a comment", "<b><!--</b>--><i><u><s>x", "<b><!--</b>--><i><u>x"},
      {"tags after an abrupt comment", "<b><!--><i><u><s>x", "<b><!--><i><u>x"},
      {"end tag in an attribute value", "<b title = '</b>'><i><u><s>x", "<b title = '</b>'><i><u>x"},
      {"end tag in a script", "<b><script>'</b>'</script><i><u><s>x", "<b><script>'</b>'</script><i><u>x"},
      {"start tags in a style sheet", "<style><b><b><b><b></style>x", "<style><b><b><b><b></style>x"},
  });
}

void PageRepairTest::NestingIsLimited() {
  QFETCH(QString, input);
  QFETCH(QString, expected);
  // Every limit except depth is set to 100, so only nesting can change the markup. In the second
  // row, b, i and u take depths 1 to 3 and the start tag of s would be depth 4, so it is dropped.
  // Its end tag "</s>" stays, as the expected text shows.
  const MarkupLimits depthOnly{.maxDepth = 3, .maxAttributes = 100, .maxLineTags = 100, .maxTags = 100};
  const auto limited = LimitMarkup(input.toStdString(), depthOnly);
  QCOMPARE(QString::fromStdString(limited.html), expected);
  // Going too deep removes start tags but never ends the page early.
  QVERIFY(!limited.cut);
}

// What reaches the parser: attributes beyond the limit are dropped, and the page ends
// before the line, row, cell or tag that would pass its limit.
void PageRepairTest::MarkupIsBoundedBeforeParsing_data() {
  // This data slot declares its own columns because it needs a third column, "cut".
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("cut");
  QTest::newRow("attributes within the limit") << "<p a=1 b='2' c>x</p>" << "<p a=1 b='2' c>x</p>" << false;
  // The quoted "2 > 3" shows that a ">" inside a value does not end the tag. Only the first three
  // attributes survive, and the space before the dropped ones is left in place.
  QTest::newRow("attributes beyond the limit") << "<p a=1 b=\"2 > 3\" c d e>x" << "<p a=1 b=\"2 > 3\" c >x" << false;
  // Repeated names count once each: six x's are cut down to three.
  QTest::newRow("repeated attribute") << "<i x x x x x x>y</i>" << "<i x x x >y</i>" << false;
  QTest::newRow("unterminated tag within the limit kept") << "<p a b c" << "<p a b c" << false;
  // A page cut to its size may end inside a tag: the limit holds wherever the cut falls.
  QTest::newRow("unterminated tag beyond the limit") << "<p a b c d e" << "<p a b c " << false;
  // The cut falls inside the value of the fourth attribute, so the whole attribute goes, with its
  // unclosed quote.
  QTest::newRow("cut inside a value beyond the limit") << "<p a b c d='e>f" << "<p a b c " << false;
  QTest::newRow("cut inside a name beyond the limit") << "x<i a b c dd" << "x<i a b c " << false;
  QTest::newRow("end tag attributes beyond the limit") << "<i>y</i a b c d e>z" << "<i>y</i a b c >z" << false;
  QTest::newRow("unterminated end tag beyond the limit") << "<i>y</i a b c d e" << "<i>y</i a b c " << false;
  // br, br, p and br use up the four line tags, so the page ends right before the next br and
  // "cut" is true. If p were not counted, the second-to-last br would be only the fourth and the
  // page would not end there.
  QTest::newRow("lines beyond the limit") << "a<br>b<br>c<p>d<br>e<br>f" << "a<br>b<br>c<p>d<br>e" << true;
  QTest::newRow("rows and cells count") << "<table><tr><td>1<td>2<tr><td>3" << "<table><tr><td>1<td>2" << true;
  // There are six start tags against a limit of five, so the page ends before the sixth; the end
  // tags do not count.
  QTest::newRow("tags beyond the limit") << "<b>1</b><i>2</i><u>3</u><s>4</s><a>5</a><b>6</b>"
                                         << "<b>1</b><i>2</i><u>3</u><s>4</s><a>5</a>" << true;
  // The five br inside the comment are not counted, and neither are end tags or text, so nothing
  // is cut.
  QTest::newRow("end tags and text are free") << "x</b></i></u>y<!-- <br><br><br><br><br> -->z"
                                              << "x</b></i></u>y<!-- <br><br><br><br><br> -->z" << false;
}

void PageRepairTest::MarkupIsBoundedBeforeParsing() {
  QFETCH(QString, input);
  QFETCH(QString, expected);
  QFETCH(bool, cut);
  // The depth limit is set too high to matter, so each row tests attributes (3), line-making tags
  // (4) or start tags (5).
  const MarkupLimits limits{.maxDepth = 100, .maxAttributes = 3, .maxLineTags = 4, .maxTags = 5};
  const auto limited = LimitMarkup(input.toStdString(), limits);
  QCOMPARE(QString::fromStdString(limited.html), expected);
  QCOMPARE(limited.cut, cut);
}

void PageRepairTest::StyleSheetRepairs_data() {
  // Only bare six-digit hex values of colour properties gain a "#". Comment markers are removed
  // only outside blocks, and selectors, strings, comments and wrong-length numbers are left as
  // they are.
  AddRewriteCases({
      {"comment markers around rules", "<!--\nb {color: red}\n-->", "\nb {color: red}\n"},
      {"bare colour", "p {color: 3C20D9;}", "p {color: #3C20D9;}"},
      {"bare colour of digits only", "p {color: 000080}", "p {color: #000080}"},
      {"lower-case digits", "p { color:3c20d9 }", "p { color:#3c20d9 }"},
      {"colour in other colour properties",
       "td {background-color: FFFFFF; border: 1px solid 00FF00; background: A0A0A0 none}",
       "td {background-color: #FFFFFF; border: 1px solid #00FF00; background: #A0A0A0 none}"},
      {"colour that already has #", "p {color: #0000FF;}", "p {color: #0000FF;}"},
      {"not six digits", "p {color: 12345; background-color: 1234567}",
       "p {color: 12345; background-color: 1234567}"},
      {"not a colour property", "p {font-family: ABCDEF; width: 100000}", "p {font-family: ABCDEF; width: 100000}"},
      {"selectors untouched", ".ABCDEF, #abcdef {color: red}", ".ABCDEF, #abcdef {color: red}"},
      {"strings untouched", "p {font-family: \"ABCDEF\"; color: 'FFFFFF'}",
       "p {font-family: \"ABCDEF\"; color: 'FFFFFF'}"},
      {"markers inside a block kept", "p {color: red; <!-- }", "p {color: red; <!-- }"},
      {"unclosed block", "p {color: 3C20D9", "p {color: #3C20D9"},
      {"nested blocks", "@media screen { p { color: 3C20D9 } }", "@media screen { p { color: #3C20D9 } }"},
      {"unclosed comment", "p {color: red} /* 3C20D9", "p {color: red} /* 3C20D9"},
  });
}

void PageRepairTest::StyleSheetRepairs() {
  QFETCH(QString, input);
  QFETCH(QString, expected);
  // The comparison is exact, so any added or lost whitespace also fails.
  QCOMPARE(QString::fromStdString(RepairStyleSheet(input.toStdString())), expected);
}

void PageRepairTest::PageGetsOneHeadWithTitleAndStyleSheet() {
  const std::string html = RepairPageForViewer(kDisorderedPage);
  // If "</head>" is missing, find returns npos and substr takes the whole page, so the head checks
  // then run over everything.
  const std::string head = html.substr(0, html.find("</head>"));
  QVERIFY2(head.starts_with("<html><head><title>T &amp; T</title><style type=\"text/css\">"), html.c_str());
  QVERIFY2(head.find("body,td,th {color: #000080}") != std::string::npos, html.c_str());
  QVERIFY2(head.find(".Style_1 {color: #3C20D9;}") != std::string::npos, html.c_str());
  QVERIFY(head.find("<!--") == std::string::npos && head.find("-->") == std::string::npos);
  // The search starts at "</head>", which proves the style sheet was moved into the head and not
  // copied there.
  QVERIFY2(html.find("<style", html.find("</head>")) == std::string::npos, "style element left in the body");
  // The script element is dropped together with its content, not just its tags.
  QVERIFY2(html.find("script") == std::string::npos && html.find("document.write") == std::string::npos,
           html.c_str());
  QVERIFY(html.ends_with("</body></html>"));
}

void PageRepairTest::MisnestedFormattingIsNestedAsBrowsersDo() {
  const std::string html = RepairPageForViewer(kDisorderedPage);
  // The inner font, left open by the stray "</i>", is closed before the i, so formatting nests
  // properly and "three" keeps the outer colour.
  QVERIFY2(html.find("<font color=\"#000080\">one<i><font color=\"#3C20D9\">two</font></i>three</font>") !=
               std::string::npos,
           html.c_str());
}

void PageRepairTest::TextAndAttributesStayEscaped() {
  const std::string html = RepairPageForViewer(
      "<p title='say \"hi\" &amp; <go>'>a &lt;b&gt; &amp; c</p><p \"bad\"=1 ok=2>x</p><!-- note -->");
  // The value is written again in double quotes, with its quotes and angle brackets escaped.
  QVERIFY2(html.find("<p title=\"say &quot;hi&quot; &amp; &lt;go&gt;\">a &lt;b&gt; &amp; c</p>") != std::string::npos,
           html.c_str());
  // The attribute with the bad name is dropped, and ok is kept with its value now quoted.
  QVERIFY2(html.find("<p ok=\"2\">x</p>") != std::string::npos, html.c_str());
  QVERIFY(html.find("note") == std::string::npos);

  QTextDocument doc;
  doc.setHtml(QString::fromStdString(html));
  // Once Qt parses the page, the escaped text decodes back to the original characters, so the
  // escaping was neither doubled nor lost.
  QVERIFY2(doc.toPlainText().contains("a <b> & c"), qPrintable(doc.toPlainText()));
}

void PageRepairTest::ColoursInAttributesGetTheirHash_data() {
  // The expected texts are substrings, because the repaired page wraps the input. The cell row
  // also shows that spaces inside a value are trimmed and the value is quoted again.
  AddRewriteCases({
      {"font colour", "<font color=\"3C20D9\">x</font>", "<font color=\"#3C20D9\">x</font>"},
      {"cell background", "<table><tr><td bgcolor=' e2e2de '>x</td></table>", "<td bgcolor=\"#e2e2de\">x</td>"},
      {"style attribute", "<span style=\"color: 00AA00; font-size: 9pt\">x</span>",
       "<span style=\"color: #00AA00; font-size: 9pt\">x</span>"},
      {"colour with hash kept", "<font color=\"#0000FF\">x</font>", "<font color=\"#0000FF\">x</font>"},
      {"colour name kept", "<font color=\"red\">x</font>", "<font color=\"red\">x</font>"},
      {"other attribute kept", "<span title=\"ABCDEF\">x</span>", "<span title=\"ABCDEF\">x</span>"},
  });
}

void PageRepairTest::ColoursInAttributesGetTheirHash() {
  QFETCH(QString, input);
  QFETCH(QString, expected);
  const std::string html = RepairPageForViewer(input.toStdString());
  // A plain search is used because RepairPageForViewer adds html, head and body around the input.
  QVERIFY2(html.find(expected.toStdString()) != std::string::npos, html.c_str());
}

void PageRepairTest::ImagesAndLinksAreListedAsWritten() {
  // RepairPage returns the markup along with the picture sources and link targets, each in page
  // order.
  const RepairedPage page = RepairPage(
      "<img src=\"/tmp/a b.jpg\"><p><a href=\"read_license\">l</a><a name=\"x\">no href</a>"
      "<IMG SRC=\"C:\\pics\\b.jpg\"><img alt=\"none\"><a href=\"http://x/&#1087;\">p</a></p>");
  std::vector<std::string> sources;
  for (const auto& picture : page.pictures) sources.push_back(picture.source);
  // Tag and attribute names match in any case, and an img without src still takes a slot, with an
  // empty source.
  QCOMPARE(sources, (std::vector<std::string>{"/tmp/a b.jpg", "C:\\pics\\b.jpg", ""}));
  // The viewer sees only the pictures' names in the page, never a path.
  QVERIFY2(page.html.find("a b.jpg") == std::string::npos, page.html.c_str());
  // The html holds the generated name PictureName gives for index 2, so the view resolves pictures
  // by these names and not by paths.
  QVERIFY2(page.html.find(zelvo::ui::PictureName(2)) != std::string::npos, page.html.c_str());
  // An anchor with no href adds nothing, and the numeric character reference comes out as its
  // UTF-8 bytes.
  QCOMPARE(page.linkTargets, (std::vector<std::string>{"read_license", "http://x/\xD0\xBF"}));
}

void PageRepairTest::DeeplyNestedTablesKeepTheirText() {
  std::string page;
  for (int level = 1; level <= 20; ++level) {
    // None of the 20 levels is closed, so each table sits inside the previous cell.
    page += "<table><tr><td>cell" + std::to_string(level) + "</td><td>";
  }
  const std::string html = RepairPageForViewer(page);
  std::size_t tables = 0;
  for (auto at = html.find("<table"); at != std::string::npos; at = html.find("<table", at + 1)) ++tables;
  // Nesting is flattened to fewer than 20 tables, but at least two stay nested.
  QVERIFY2(tables >= 2 && tables < 20, html.c_str());

  QTextDocument doc;
  doc.setHtml(QString::fromStdString(html));
  const QString text = doc.toPlainText();
  // Every cell's text survives the flattening and is still there after Qt lays it out.
  for (int level = 1; level <= 20; ++level) QVERIFY(text.contains(QString("cell%1").arg(level)));
}

void PageRepairTest::HostileInputAlwaysYieldsADocument_data() {
  // For each row, the result must be a complete page that Qt can lay out.
  QTest::addColumn<QByteArray>("input");
  QTest::newRow("empty") << QByteArray();
  // The explicit size keeps the zero bytes, which the char-pointer constructor would treat as the
  // end of the string.
  QTest::newRow("zero bytes and invalid UTF-8") << QByteArray("<p>\0\xFF\xFE<b\0>x", 12);
  QTest::newRow("deep nesting") << QByteArray("<div><b><i>").repeated(50000);
  QTest::newRow("deep unclosed formatting") << QByteArray("<font color=red>x").repeated(50000);
  QTest::newRow("many misnested closes") << QByteArray("<b><i>a</b></i>").repeated(20000);
  QTest::newRow("deeply nested tables") << QByteArray("<table><tr><td>x<ol><li>").repeated(300);
  QTest::newRow("frameset") << QByteArray("<frameset><frame src=x></frameset>");
  QTest::newRow("tables and forms") << QByteArray("<table><form><tr><td><table><td>x</form></td><caption>");
  QTest::newRow("svg and math") << QByteArray("<svg><foreignObject><p>x<math><mi><style>p{}</style>");
  QTest::newRow("style closing tag in sheet") << QByteArray("<style>p{content:'</sty'}</style>x");
  QTest::newRow("unterminated everything") << QByteArray("<p class=\"x<!--<style>a{color:");
}

void PageRepairTest::HostileInputAlwaysYieldsADocument() {
  QFETCH(QByteArray, input);
  // The view is given the byte count so that embedded zeros reach the repair code.
  const std::string html = RepairPageForViewer(std::string_view(input.constData(), input.size()));
  QVERIFY(html.starts_with("<html><head>"));
  QVERIFY(html.ends_with("</html>"));
  QTextDocument doc;
  doc.setHtml(QString::fromStdString(html));
  doc.setTextWidth(400);
  // The height is positive only if layout produced content, and this holds even for the empty
  // input.
  QVERIFY(doc.size().height() > 0);  // laid out
}

void PageRepairTest::RandomAndTruncatedPagesNeverCrash() {
  const std::string page = kDisorderedPage;
  // Every prefix of the sample page, from empty to whole, is repaired, so each place a cut can
  // fall is covered.
  for (std::size_t length = 0; length <= page.size(); ++length) {
    const std::string html = RepairPageForViewer(page.substr(0, length));
    QVERIFY(html.ends_with("</html>"));
  }
  const char pieces[] = "<>/=\"' !-abfiopstyle{}:;#&3C";
  // The fixed seed makes the 300 random inputs the same on every run, so a failure can be
  // reproduced.
  QRandomGenerator random(1251);
  for (int round = 0; round < 300; ++round) {
    // bounded(400) gives lengths from 0 to 399.
    std::string input(random.bounded(400), ' ');
    for (char& c : input) {
      // About one byte in four is arbitrary, and the rest come from markup pieces. Subtracting 1
      // from sizeof keeps the string's terminating zero out of the choices.
      c = random.bounded(4) == 0 ? static_cast<char>(random.bounded(256))
                                 : pieces[random.bounded(static_cast<int>(sizeof pieces - 1))];
    }
    const std::string html = RepairPageForViewer(input);
    QVERIFY(html.ends_with("</html>"));
    QTextDocument doc;
    // The result is not checked; parsing it must simply not crash.
    doc.setHtml(QString::fromStdString(html));
  }
}

// QTEST_MAIN supplies main, which runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(PageRepairTest)
#include "page_repair_test.moc"
