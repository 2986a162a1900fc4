// The text view judged by what it shows: the character formats of the loaded document.
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include "core/pages/artist_page.h"
#include "core/pages/library_page.h"
#include "core/pages/track_page.h"
#include "core/text/colour_text.h"
#include "core/text/cp1251.h"
#include "shown_pictures.h"
#include "ui/pages/view/text_view.h"

using zelvo::FontTP;
using zelvo::TColor;
using zelvo::TrackText;
using zelvo::ui::TextView;

namespace {

// UTF-8 to the windows-1251 the pages are made of.
std::string Cp(const char* utf8) { return zelvo::Utf8ToCp1251(utf8); }

// Same colours and face as the shared sample font. Its 10pt size differs from the 17pt that
// SetOddDefaults gives the view, so a size taken from the view instead of the page fails the size
// checks.
FontTP SampleFont() {
  FontTP font;
  font.FontName = "DejaVu Serif";
  font.FontSize = 10;
  font.ColorName = zelvo::MakeColor(0xFF, 0, 0);
  font.ColorInfo = zelvo::MakeColor(0, 0xAA, 0);
  font.ColorText = zelvo::MakeColor(0, 0, 0x80);
  font.ColorRefrain = zelvo::MakeColor(0x3C, 0x20, 0xD9);
  return font;
}

// How a piece of text is shown, with what the document leaves unset taken from the view.
struct Shown {
  QColor colour;
  qreal points = 0;
  bool bold = false;
  bool italic = false;
  QString family;
  // Stays false in the default Shown that ShownFormatOf returns when nothing matches, so every
  // test checks it before trusting the other fields.
  bool found = false;
};

// Returns the format of the first fragment whose text contains needle. The needle must lie inside
// a single fragment, so text that runs across a format change, such as a word half in bold, is not
// found.
Shown ShownFormatOf(const TextView& view, const QString& needle) {
  const QTextDocument* doc = view.document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.text().contains(needle)) continue;
      const QTextCharFormat format = fragment.charFormat();
      Shown shown;
      shown.found = true;
      // With no foreground brush the document draws in the palette's Text colour, and with no
      // point size it uses the default font's. Both fallbacks make this report what is actually
      // painted rather than what the format happens to store.
      shown.colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                 : view.palette().color(QPalette::Text);
      shown.points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                     : doc->defaultFont().pointSizeF();
      // Any weight from Bold up counts as bold, so a heavier weight passes as well.
      shown.bold = format.fontWeight() >= QFont::Bold;
      shown.italic = format.fontItalic();
      const QStringList families = format.fontFamilies().toStringList();
      // Only the first listed family is reported. An empty list falls back to the default font's
      // family, which SetOddDefaults sets apart from the page's face.
      shown.family = families.isEmpty() ? doc->defaultFont().family() : families.front();
      return shown;
    }
  }
  return {};
}

QColor ToQColor(TColor c) { return QColor(zelvo::RedOf(c), zelvo::GreenOf(c), zelvo::BlueOf(c)); }

// kLink has no FontTP colour. It is the fixed blue, #0000FF, of the a:link rules in the library
// page's style sheet.
enum class Role { kName, kInfo, kText, kRefrain, kLink };

QColor ColourOf(Role role, const FontTP& font) {
  switch (role) {
    case Role::kName: return ToQColor(font.ColorName);
    case Role::kInfo: return ToQColor(font.ColorInfo);
    case Role::kText: return ToQColor(font.ColorText);
    case Role::kRefrain: return ToQColor(font.ColorRefrain);
    case Role::kLink: return QColor(0, 0, 0xFF);
  }
  // Reached only for a value outside the five enumerators.
  return {};
}

// A view whose own defaults differ from every page setting, so that a lost page format
// shows up as a wrong font, size or colour.
void SetOddDefaults(TextView& view) {
  // Monospace, 17pt and grey, none of which matches kFont's serif face, 10pt or any of its
  // colours.
  view.SetDefaultFontName("DejaVu Sans Mono");
  view.SetDefaultFontSize(17);
  view.SetDefaultTextColor(QColor(0x55, 0x55, 0x55));
}

// Built once and shared by every test, so the expected values and the page builders always see the
// same font.
const FontTP kFont = SampleFont();

std::string TrackPage(const TrackText& track) {
  // The title test expects "Исполнитель - Песня" as the document title, so the builder must join
  // the artist and title given here with " - ".
  return zelvo::BuildTrackPage(track, Cp("Исполнитель"), track.Title, kFont, "http://zelvo.example");
}

// The body alternates verses with [pr]/[/pr] refrains, so the tests see that the verse after each
// refrain goes back to the text format. The "<b>три</b>" markup passes through as HTML, making
// "три" bold while "жирный" after it must not be, and the final empty line is an empty body line.
TrackText SampleTrack(bool withInfo) {
  TrackText track;
  track.Title = Cp("Песня");
  if (withInfo) track.Info = {Cp("Музыка: А"), Cp("Слова: Б")};
  track.Body = {Cp("Куплет один"), "[pr]", Cp("Припев один"), "[/pr]", Cp("Куплет два"), "[pr]",
                Cp("Припев два"), "[/pr]", Cp("Куплет <b>три</b> жирный"), ""};
  return track;
}

}  // namespace

// Needed for Role to serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Role)

class TextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void TrackPageShowsEachPartInItsFormat_data();
  void TrackPageShowsEachPartInItsFormat();
  void LibraryPageAppliesItsStyleSheet_data();
  void LibraryPageAppliesItsStyleSheet();
  void ArtistPageAppliesClassesAndKeepsDeletedPicture();
  void LinkClassesOfThePreviewPage_data();
  void LinkClassesOfThePreviewPage();
  void PlainTextIsShownLiterally();
  void ClearEmptiesTheView();
  void SelectAllAndCopyPutTheTextOnTheClipboard();
  void LinkClickReportsTheRawTarget_data();
  void LinkClickReportsTheRawTarget();
  void ScreenReadersHearTabbedLinksAndTheTextAsShown();
  void PictureCarriedInThePageIsShown();
  void ViewDoesNotReadFilesAfterTheLoad();
  void PageIsOnTheTextBackgroundWithAMargin();
  void LinksTakeTheHoverStyleUnderTheMouse_data();
  void LinksTakeTheHoverStyleUnderTheMouse();
  void PictureSpaceKeepsTextOffThePicture_data();
  void PictureSpaceKeepsTextOffThePicture();
};

// sizeDelta is relative to kFont.FontSize, so the info rows expect 10 - 1 = 9pt. The rows without
// info cover the branch where only the bold run closes after the title.
void TextViewTest::TrackPageShowsEachPartInItsFormat_data() {
  QTest::addColumn<bool>("withInfo");
  QTest::addColumn<QString>("text");
  QTest::addColumn<Role>("role");
  QTest::addColumn<int>("sizeDelta");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  const struct {
    const char* tag;
    bool withInfo;
    const char* text;
    Role role;
    int sizeDelta;
    bool bold;
    bool italic;
  } rows[] = {
      {"title", true, "Песня", Role::kName, 0, true, false},
      {"first info line", true, "Музыка: А", Role::kInfo, -1, false, true},
      {"second info line", true, "Слова: Б", Role::kInfo, -1, false, true},
      {"first verse", true, "Куплет один", Role::kText, 0, false, false},
      {"first refrain", true, "Припев один", Role::kRefrain, 0, false, true},
      {"verse after a refrain", true, "Куплет два", Role::kText, 0, false, false},
      {"second refrain", true, "Припев два", Role::kRefrain, 0, false, true},
      {"markup in a verse", true, "три", Role::kText, 0, true, false},
      {"verse after markup", true, "жирный", Role::kText, 0, false, false},
      {"title without info", false, "Песня", Role::kName, 0, true, false},
      {"verse without info", false, "Куплет один", Role::kText, 0, false, false},
      {"verse after refrain without info", false, "Куплет два", Role::kText, 0, false, false},
  };
  // The tags and texts are UTF-8 literals, and fromUtf8 gives the QString that the displayed text
  // is searched with.
  for (const auto& row : rows) {
    QTest::newRow(row.tag) << row.withInfo << QString::fromUtf8(row.text) << row.role << row.sizeDelta
                           << row.bold << row.italic;
  }
}

void TextViewTest::TrackPageShowsEachPartInItsFormat() {
  QFETCH(bool, withInfo);
  QFETCH(QString, text);
  QFETCH(Role, role);
  QFETCH(int, sizeDelta);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  TextView view;
  SetOddDefaults(view);
  // The page is windows-1251 bytes, so this also checks that LoadPage decodes that charset rather
  // than reading it as UTF-8.
  view.LoadPage(TrackPage(SampleTrack(withInfo)));

  const Shown shown = ShownFormatOf(view, text);
  // When the text is missing, the failure message prints what the view shows.
  QVERIFY2(shown.found, qPrintable(view.toPlainText()));
  QCOMPARE(shown.colour, ColourOf(role, kFont));
  QCOMPARE(shown.points, qreal(kFont.FontSize + sizeDelta));
  QCOMPARE(shown.bold, bold);
  QCOMPARE(shown.italic, italic);
  QCOMPARE(shown.family, QString::fromStdString(kFont.FontName));
  QCOMPARE(view.documentTitle(), QString::fromUtf8("Исполнитель - Песня"));
}

// Only the Style_1 rows are larger, by 2, which gives 12pt for kFont. The link row expects the
// style sheet's blue, and the table cell expects the td rule's text colour.
void TextViewTest::LibraryPageAppliesItsStyleSheet_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Role>("role");
  QTest::addColumn<int>("sizeDelta");
  QTest::addColumn<bool>("bold");
  QTest::newRow("Style_1 paragraph") << QString::fromUtf8("Добро пожаловать") << Role::kName << 2 << true;
  QTest::newRow("Style_1 span") << QString::fromUtf8("Заголовок") << Role::kName << 2 << true;
  QTest::newRow("Style_2 span") << QString::fromUtf8("Всего текстов") << Role::kInfo << 0 << true;
  QTest::newRow("body text") << QString::fromUtf8("Обычный текст") << Role::kText << 0 << false;
  QTest::newRow("table cell") << QString::fromUtf8("В таблице") << Role::kText << 0 << false;
  QTest::newRow("link") << QString::fromUtf8("Лицензия") << Role::kLink << 0 << false;
}

void TextViewTest::LibraryPageAppliesItsStyleSheet() {
  QFETCH(QString, text);
  QFETCH(Role, role);
  QFETCH(int, sizeDelta);
  QFETCH(bool, bold);
  // "Заголовок" and "Всего текстов" sit in spans inside one paragraph, so each class must apply to
  // just its span and not to the text around it, such as " и ".
  const zelvo::Lines info = {Cp("<p class=\"Style_1\">Добро пожаловать</p>"),
                             Cp("<p><span class=\"Style_1\">Заголовок</span> и <span class=\"Style_2\">"
                                "Всего текстов</span>: 10</p>"),
                             Cp("<p>Обычный текст, <a href=\"read_license\">Лицензия</a></p>"),
                             Cp("<table><tr><td>В таблице</td></tr></table>")};
  TextView view;
  SetOddDefaults(view);
  view.LoadPage(zelvo::BuildLibraryPage(info, kFont));

  const Shown shown = ShownFormatOf(view, text);
  QVERIFY2(shown.found, qPrintable(view.toPlainText()));
  QCOMPARE(shown.colour, ColourOf(role, kFont));
  QCOMPARE(shown.points, qreal(kFont.FontSize + sizeDelta));
  QCOMPARE(shown.bold, bold);
  QCOMPARE(shown.family, QString::fromStdString(kFont.FontName));
}

void TextViewTest::ArtistPageAppliesClassesAndKeepsDeletedPicture() {
  // The picture lives in a fresh temporary folder that is removed when the test ends.
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  // The user's temporary folder may have blanks and Cyrillic letters in its path.
  const QString tempPath = temp.path() + QString::fromUtf8("/Мои файлы/");
  // The subfolder has to exist before the picture can be saved into it.
  QVERIFY(QDir().mkpath(tempPath));
  const QString picturePath = tempPath + "zelvo_img.jpg";
  QImage picture(37, 23, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QVERIFY(picture.save(picturePath, "JPG"));
  // The src is relative, so the picture is found only if the artist page builder joins it to the
  // temp folder.
  const zelvo::Lines info = {Cp("<img src=\"zelvo_img.jpg\" align=\"left\">"),
                             Cp("<span class=\"heading\">Имя артиста</span><br>"),
                             Cp("<span class=\"info\">Годы: 1990-2000</span><br>"), Cp("Биография артиста")};

  TextView view;
  SetOddDefaults(view);
  // tempPath is UTF-8 from toStdString and is converted so that the whole page is windows-1251. A
  // wrong conversion would point the src at a folder that does not exist.
  view.LoadPage(zelvo::BuildArtistPage(info, kFont, zelvo::Utf8ToCp1251(tempPath.toStdString())));
  // Deleting the file right after the load means the later checks pass only if LoadPage already
  // read the picture into the document.
  QVERIFY(QFile::remove(picturePath));

  const Shown heading = ShownFormatOf(view, QString::fromUtf8("Имя артиста"));
  QCOMPARE(heading.colour, ColourOf(Role::kName, kFont));
  QVERIFY(heading.bold);
  QVERIFY(!heading.italic);
  QCOMPARE(heading.points, qreal(kFont.FontSize));
  const Shown infoLine = ShownFormatOf(view, QString::fromUtf8("Годы"));
  QCOMPARE(infoLine.colour, ColourOf(Role::kInfo, kFont));
  QVERIFY(infoLine.italic);
  QVERIFY(!infoLine.bold);
  const Shown body = ShownFormatOf(view, QString::fromUtf8("Биография"));
  QCOMPARE(body.colour, ColourOf(Role::kText, kFont));
  QCOMPARE(body.points, qreal(kFont.FontSize));
  QCOMPARE(body.family, QString::fromStdString(kFont.FontName));

  // The picture is held at its file's 37 by 23 pixels, and it is the only picture in the page.
  QCOMPARE(ShownPictureSizes(view), QList<QSize>{QSize(37, 23)});
  // Showing the view and letting the event loop run once gives the document a real layout, so its
  // height must make room for the 23-pixel picture.
  view.resize(400, 300);
  view.show();
  QTest::qWait(0);
  QVERIFY(view.document()->size().height() >= 23);
}

// The settings window's preview shows each colour as a link of its own class, with rules
// for "a.class:link" written with bare colours.
void TextViewTest::LinkClassesOfThePreviewPage_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Role>("role");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  QTest::newRow("heading") << QString::fromUtf8("Название песни") << Role::kName << true << false;
  QTest::newRow("info") << QString::fromUtf8("Инфо о песне") << Role::kInfo << false << true;
  QTest::newRow("text") << QString::fromUtf8("Текст песни") << Role::kText << false << false;
  QTest::newRow("refrain") << QString::fromUtf8("Припев") << Role::kRefrain << false << true;
}

void TextViewTest::LinkClassesOfThePreviewPage() {
  QFETCH(QString, text);
  QFETCH(Role, role);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  const std::string name = zelvo::ColorToText(kFont.ColorName);
  const std::string info = zelvo::ColorToText(kFont.ColorInfo);
  const std::string verse = zelvo::ColorToText(kFont.ColorText);
  const std::string refrain = zelvo::ColorToText(kFont.ColorRefrain);
  // The page is built here instead of by a page builder, with the size written as 10pt to match
  // kFont.FontSize and the colours from ColorToText written without '#'.
  zelvo::Lines page = {
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">", "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "<style type=\"text/css\">", "<!--",
      "body,td,th {font-family: " + kFont.FontName + "; font-size: 10pt; color: " + verse + ";}"};
  // Every class gets the same rule for all four link states, which makes 16 rules, so the format
  // cannot depend on which state the view applies to a link it has not visited.
  for (const char* state : {"link", "active", "visited", "hover"}) {
    page.push_back(std::string("a.heading:") + state + " {font-weight: bold; text-decoration: none; color: " + name + "}");
    page.push_back(std::string("a.info:") + state + " {font-style: italic; text-decoration: none; color: " + info + "}");
    page.push_back(std::string("a.text:") + state + " {text-decoration: none; color: " + verse + "}");
    page.push_back(std::string("a.refrain:") + state + " {font-style: italic; text-decoration: none; color: " + refrain + "}");
  }
  // The text link spans "<br>" breaks and repeats its text. ShownFormatOf takes the first
  // fragment, so the line breaks inside the link must not drop its class.
  for (const char* line : {"-->", "</style>", "</head>", "<body>",
                           "<a href=\"heading_link\" class=\"heading\">Название песни</a><br>",
                           "<a href=\"info_link\" class=\"info\">Инфо о песне</a><br><br>",
                           "<a href=\"text_link\" class=\"text\">Текст песни<br>Текст песни<br><br></a>",
                           "<a href=\"refrain_link\" class=\"refrain\">Припев<br>Припев</a>", "</body>", "</html>"}) {
    page.push_back(Cp(line));
  }
  TextView view;
  SetOddDefaults(view);
  view.LoadPage(zelvo::JoinLines(page));

  const Shown shown = ShownFormatOf(view, text);
  QVERIFY2(shown.found, qPrintable(view.toPlainText()));
  QCOMPARE(shown.colour, ColourOf(role, kFont));
  QCOMPARE(shown.bold, bold);
  QCOMPARE(shown.italic, italic);
  QCOMPARE(shown.points, qreal(kFont.FontSize));
}

void TextViewTest::PlainTextIsShownLiterally() {
  TextView view;
  SetOddDefaults(view);
  view.LoadPage(TrackPage(SampleTrack(true)));
  // Loading a styled page first checks that the plain text does not inherit that page's formats.
  // The markup and entity must appear as typed, and the text takes the view's odd defaults.
  view.ShowPlainText("Error <b>not bold</b> &amp;");
  QCOMPARE(view.toPlainText(), QString("Error <b>not bold</b> &amp;"));
  QVERIFY(!ShownFormatOf(view, "not bold").bold);
  const Shown error = ShownFormatOf(view, "Error");
  QCOMPARE(error.colour, QColor(0x55, 0x55, 0x55));
  QCOMPARE(error.family, QString("DejaVu Sans Mono"));
  QCOMPARE(error.points, qreal(17));
}

void TextViewTest::ClearEmptiesTheView() {
  QTemporaryDir temp;
  // The picture is a real file, so Clear must drop the resource the load read as well as the text.
  const QString picturePath = temp.path() + "/p.png";
  QImage picture(5, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QVERIFY(picture.save(picturePath));
  TextView view;
  // The page has no Cyrillic and is passed to LoadPage without a Cp conversion.
  view.LoadPage("<p>text <img src=\"" + picturePath.toStdString() + "\"></p>");
  QCOMPARE(ShownPictureSizes(view), QList<QSize>{QSize(5, 5)});
  view.Clear();
  QVERIFY(view.toPlainText().isEmpty());
  // No picture fragment may remain after Clear, not even an empty one.
  QVERIFY(ShownPictureSizes(view).isEmpty());
}

void TextViewTest::SelectAllAndCopyPutTheTextOnTheClipboard() {
  TextView view;
  // The page without info starts with the title, so the copied text must begin with it.
  view.LoadPage(TrackPage(SampleTrack(false)));
  QVERIFY(!view.HasSelection());
  view.SelectAll();
  QVERIFY(view.HasSelection());
  // Clearing the clipboard first means the checks below cannot pass on text left there earlier.
  QApplication::clipboard()->clear();
  view.CopySelection();
  const QString copied = QApplication::clipboard()->text();
  QVERIFY2(copied.startsWith(QString::fromUtf8("Песня")), qPrintable(copied));
  QVERIFY(copied.contains(QString::fromUtf8("Припев два")));
  // The clipboard must hold exactly the selection's plain text, with nothing added or dropped.
  QCOMPARE(copied, view.textCursor().selection().toPlainText());
}

void TextViewTest::LinkClickReportsTheRawTarget_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("program command") << "read_license";
  // The "&" must come back as written, although the page has to escape it.
  QTest::newRow("web address") << "http://zelvo.example/news?id=1&x=2";
  QTest::newRow("mail address") << "mailto:info@zelvo.example";
  // A blank and Cyrillic in the target must not be percent-encoded before they are reported.
  QTest::newRow("blank and Cyrillic kept as written") << QString::fromUtf8("http://zelvo.example/песня 1");
}

void TextViewTest::LinkClickReportsTheRawTarget() {
  QFETCH(QString, target);
  QString escaped = target;
  // Only "&" needs escaping inside the attribute. The HTML parser turns "&amp;" back into "&", so
  // the expected target is the unescaped one.
  escaped.replace("&", "&amp;");
  TextView view;
  // Converting to windows-1251 keeps the Cyrillic target readable after LoadPage decodes the page.
  view.LoadPage(zelvo::Utf8ToCp1251(("<p>before <a href=\"" + escaped + "\">the link</a> after</p>").toStdString()));
  view.resize(400, 200);
  view.show();
  // cursorRect needs the laid-out and exposed widget for the click point to land on the text.
  QVERIFY(QTest::qWaitForWindowExposed(&view));

  QTextCursor cursor = view.document()->find("the link");
  QVERIFY(!cursor.isNull());
  // find selects "the link". Moving to three characters past its start puts the cursor inside the
  // link text, and the centre of that cursor's rect is a point on the link.
  cursor.setPosition(cursor.selectionStart() + 3);
  const QPoint linkPoint = view.cursorRect(cursor).center();
  QSignalSpy clicks(&view, &TextView::HotSpotClick);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, linkPoint);

  QCOMPARE(clicks.count(), 1);
  QCOMPARE(clicks.front().front().toString(), target);
  // The view must keep its page and must not open the target itself.
  QVERIFY(view.toPlainText().contains("before"));  // the view itself went nowhere
}

// Tab reaches the page's links one by one: a screen reader finds each as the focused link,
// named by its text, and its press follows it as a click does (that the reader is told of
// the focus is seen on the desktop's accessibility bus). The text reads as shown, without
// the marks that begin and end a table (a news headline beside its date).
void TextViewTest::ScreenReadersHearTabbedLinksAndTheTextAsShown() {
  QWidget window;
  // The line edit gives Tab a widget to leave from, so the first Tab enters the view from outside.
  auto* before = new QLineEdit(&window);
  auto* view = new TextView(&window);
  view->setGeometry(0, 30, 400, 200);
  view->LoadPage(zelvo::Utf8ToCp1251(
      "<p><a href=\"http://site.example/1\">Новый альбом</a> и <a href=\"адрес два\">второй</a></p>"
      "<table><tr><td>Заголовок</td><td>15.01.2027</td></tr></table>"));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  before->setFocus();
  QSignalSpy clicks(view, &TextView::HotSpotClick);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
  // Entering the view puts the focus on the view itself, before any link is highlighted.
  QTest::keyClick(before, Qt::Key_Tab);  // into the view, before its first link
  QVERIFY(view->hasFocus());
  // Each further Tab moves to the next link. The focused link must be the view's last accessible
  // child, have the Link role, be named by its text, and report the focused state.
  for (const auto& [name, target] : {std::pair{"Новый альбом", "http://site.example/1"}, {"второй", "адрес два"}}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QAccessibleInterface* link = accessible->child(accessible->childCount() - 1);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QString(name));
    QVERIFY(link->state().focused);
    QCOMPARE(accessible->indexOfChild(link), accessible->childCount() - 1);
    // The press action must emit HotSpotClick with the raw target, just as a mouse click does.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE keeps polling the event loop in case the press is delivered later. takeFirst
    // below empties the spy, so each link is expected to add exactly one click.
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.takeFirst().front().toString(), QString(target));
  }
  QAccessibleTextInterface* text = accessible->textInterface();
  const QString shown = text->text(0, text->characterCount());
  // U+FDD0 and U+FDD1 are the characters Qt puts in a document's text where a frame such as a
  // table begins and ends.
  QVERIFY2(!shown.contains(QChar(0xFDD0)) && !shown.contains(QChar(0xFDD1)), qPrintable(shown));
  // Cells in a row must read with a line break between them, as they are laid out.
  QVERIFY2(shown.contains("Заголовок\n15.01.2027"), qPrintable(shown));
  // A QTextDocument counts one more character than it shows, its final paragraph separator, so the
  // accessible text must be exactly one character shorter.
  QCOMPARE(text->characterCount(), view->document()->characterCount() - 1);
}

void TextViewTest::PictureCarriedInThePageIsShown() {
  QImage picture(7, 3, QImage::Format_RGB32);
  picture.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
  // The PNG is base64-encoded into a data URL, so the picture comes from the page itself with no
  // file behind it.
  const std::string source = "data:image/png;base64," + png.toBase64().toStdString();
  TextView view;
  view.LoadPage("<p>x <img src=\"" + source + "\"></p>");
  QCOMPARE(ShownPictureSizes(view), QList<QSize>{QSize(7, 3)});
}

void TextViewTest::ViewDoesNotReadFilesAfterTheLoad() {
  QTemporaryDir temp;
  const QString latePicture = temp.path() + "/late.png";
  TextView view;
  // The picture file does not exist yet when the page loads.
  view.LoadPage("<p>x <img src=\"" + latePicture.toStdString() + "\"></p>");
  QImage picture(6, 6, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QVERIFY(picture.save(latePicture));
  view.resize(200, 100);
  view.show();
  // The view is shown and painted after the file appears. If painting read files, the picture
  // would show up here at 6 by 6.
  QTest::qWait(0);
  // The 1 by 1 size is the resource the load left for the missing file.
  QCOMPARE(ShownPictureSizes(view), QList<QSize>{QSize(1, 1)});  // an empty picture
}

// Text controls are white (the system's text background), like the track list, and the
// page keeps a browser's margin off the frame.
void TextViewTest::PageIsOnTheTextBackgroundWithAMargin() {
  TextView view;
  view.LoadPage(TrackPage(SampleTrack(false)));
  // The viewport paints with the Base role and the application's Base colour, not with a colour of
  // its own.
  QCOMPARE(view.viewport()->backgroundRole(), QPalette::Base);
  QCOMPARE(view.viewport()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  QVERIFY(view.document()->documentMargin() >= 6);
  // The margin must survive a second load, so LoadPage has to set it for each page it loads.
  view.LoadPage(TrackPage(SampleTrack(true)));  // every page, not only the first
  QVERIFY(view.document()->documentMargin() >= 6);
}

// The point of a piece of `text` in the view's viewport.
QPoint PointOf(const TextView& view, const QString& text) {
  // The text must be in the document. find selects the first match, and two characters in puts the
  // cursor inside it, away from a neighbouring format.
  QTextCursor cursor = view.document()->find(text);
  cursor.setPosition(cursor.selectionStart() + 2);
  return view.cursorRect(cursor).center();
}

bool UnderlinedAt(const TextView& view, const QString& text) {
  QTextCursor cursor = view.document()->find(text);
  cursor.setPosition(cursor.selectionStart() + 2);
  // A cursor's charFormat is that of the character just before its position, so this reads the
  // format of the match's second character.
  return cursor.charFormat().fontUnderline();
}

void TextViewTest::LinksTakeTheHoverStyleUnderTheMouse_data() {
  QTest::addColumn<QString>("hoverRule");
  QTest::addColumn<bool>("underlined");
  // The rule the library page writes.
  QTest::newRow("library page's rule") << "a:hover {text-decoration:underline;color: #0000FF;}" << true;
  // Selectors must match regardless of case, and a rule listing several selectors must still apply
  // its hover part.
  QTest::newRow("in capitals, among others") << "p {color: black}\nA:HOVER, a:focus {text-decoration: underline}" << true;
  QTest::newRow("no hover rule") << "" << false;
  QTest::newRow("hover without underline") << "a:hover {text-decoration: none}" << false;
}

void TextViewTest::LinksTakeTheHoverStyleUnderTheMouse() {
  QFETCH(QString, hoverRule);
  QFETCH(bool, underlined);
  // The a:link rule removes the underline, so a link starts without one whatever the hover rule
  // says.
  const std::string page = "<style><!--\na:link {text-decoration: none;color: #0000FF;}\n" + hoverRule.toStdString() +
                           "\n--></style><p>Прочтите <a href=\"read_license\">лицензионное соглашение</a> и "
                           "<a href=\"other\">другое</a> после</p>";
  TextView view;
  view.resize(500, 200);
  // The view is shown before the load so that the mouse moves below go to a widget that is already
  // laid out.
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.LoadPage(zelvo::Utf8ToCp1251(page));
  const QString link = QString::fromUtf8("лицензионное");
  QVERIFY(!UnderlinedAt(view, link));

  // Hovering one word must change the format of the whole link under the mouse, and only that
  // link.
  QTest::mouseMove(view.viewport(), PointOf(view, link));
  QCOMPARE(UnderlinedAt(view, link), underlined);
  QCOMPARE(UnderlinedAt(view, QString::fromUtf8("соглашение")), underlined);  // the whole link
  QVERIFY(!UnderlinedAt(view, QString::fromUtf8("другое")));
  QVERIFY(!UnderlinedAt(view, QString::fromUtf8("Прочтите")));

  QTest::mouseMove(view.viewport(), PointOf(view, QString::fromUtf8("Прочтите")));
  // Leaving the link restores its unhovered format.
  QVERIFY(!UnderlinedAt(view, link));
  // Hovering changes formats only, never the document's text.
  QCOMPARE(view.document()->toPlainText(),
           QString::fromUtf8("Прочтите лицензионное соглашение и другое после"));
}

// A browser keeps hspace pixels left and right of a picture and vspace above and below.
void TextViewTest::PictureSpaceKeepsTextOffThePicture_data() {
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<QSize>("shown");  // the picture with its space
  // With no space the picture is shown at its own 30 by 20.
  QTest::newRow("no space") << "" << QSize(30, 20);
  // Each space is added on both sides, so 30 + 2 * 10 = 50 wide and 20 + 2 * 5 = 30 high.
  QTest::newRow("hspace and vspace") << "hspace=\"10\" vspace=\"5\"" << QSize(50, 30);
  // A "px" suffix is accepted, giving 30 + 2 * 8 = 46. The height keeps its 20.
  QTest::newRow("hspace only, in pixels") << "hspace=\"8px\"" << QSize(46, 20);
  // The space is added to the given size rather than the file's, so 60 + 20 = 80 and 40 + 10 = 50.
  QTest::newRow("with a given size") << "width=\"60\" height=\"40\" hspace=\"10\" vspace=\"5\"" << QSize(80, 50);
  // A negative or non-numeric space is ignored, and the picture keeps its own size.
  QTest::newRow("nonsense space") << "hspace=\"-4\" vspace=\"x\"" << QSize(30, 20);
}

void TextViewTest::PictureSpaceKeepsTextOffThePicture() {
  QFETCH(QString, attributes);
  QFETCH(QSize, shown);
  QTemporaryDir temp;
  const QString picturePath = temp.path() + "/zelvo_img.jpg";
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::darkRed);
  QVERIFY(picture.save(picturePath, "JPG"));
  TextView view;
  view.resize(400, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.LoadPage(zelvo::Utf8ToCp1251(
      ("<p><img src=\"" + picturePath + "\" align=\"left\" " + attributes + ">Биография артиста</p>").toStdString()));
  QTextImageFormat format;
  // Only the first block is searched, since the page is a single paragraph. The last image
  // fragment found there wins.
  for (auto it = view.document()->begin().begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().isImageFormat()) format = it.fragment().charFormat().toImageFormat();
  }
  const QImage held = view.document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
  // The laid-out size is the format's width and height when they are set, and otherwise that of
  // the held picture.
  const QSize laidOut(format.width() > 0 ? qRound(format.width()) : held.width(),
                      format.height() > 0 ? qRound(format.height()) : held.height());
  QCOMPARE(laidOut, shown);
  // The text starts right of the picture's space.
  const int margin = qRound(view.document()->documentMargin());
  const QPoint text = PointOf(view, QString::fromUtf8("Биография"));
  QVERIFY2(text.x() >= margin + shown.width(), qPrintable(QString::number(text.x())));
}

// QTEST_MAIN creates the QApplication that the widgets, clipboard and accessibility checks need.
QTEST_MAIN(TextViewTest)
#include "text_view_test.moc"
