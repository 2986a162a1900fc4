// The cover's proposed file name and the ".jpg" ending of the chosen path.
#include <QtTest>

#include "core/text/cp1251.h"
#include "ui/windows/cover_file_name.h"

using namespace zelvo;

// Table-driven checks of two functions. ProposedCoverFileName builds "Artist - Album (Year)" from
// album info held in CP1251. CoverTargetPath makes a chosen path end in a lower-case ".jpg". Each
// string is converted from UTF-8 to CP1251 before the call and back afterwards, so rows with
// Cyrillic text compare as QString.
class CoverFileNameTest : public QObject {
  Q_OBJECT
 private slots:
  void ProposedName_data() {
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "A" << "T" << "1999" << "A - T (1999)";
    // As the rows show, a colon becomes a hyphen, while slash, question mark and star are removed.
    QTest::newRow("colon") << "Группа" << "Часть 1: Начало" << "2001" << "Группа - Часть 1- Начало (2001)";
    QTest::newRow("forbidden") << "AC/DC" << "Why?*" << "1980" << "ACDC - Why (1980)";
  }
  void ProposedName() {
    QFETCH(QString, artist);
    QFETCH(QString, album);
    QFETCH(QString, year);
    QFETCH(QString, expected);
    InfoAlbumTP info;
    info.Artist = Utf8ToCp1251(artist.toStdString());
    info.Album = Utf8ToCp1251(album.toStdString());
    info.Year = year.toStdString();
    QCOMPARE(QString::fromStdString(Cp1251ToUtf8(ProposedCoverFileName(info))), expected);
  }

  void TargetPath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper JPG") << "/d/x.JPG" << "/d/x.jpg";
    QTest::newRow("mixed Jpg") << "/d/x.Jpg" << "/d/x.jpg";
    QTest::newRow("lower jpg") << "/d/x.jpg" << "/d/x.jpg";
    // Only an ending of ".jpg" in any case is rewritten; any other ending, ".jpeg" included, keeps
    // its place and gets ".jpg" added after it.
    QTest::newRow("jpeg kept") << "/d/x.jpeg" << "/d/x.jpeg.jpg";
    QTest::newRow("no extension") << "/d/x" << "/d/x.jpg";
    QTest::newRow("other extension") << "/d/x.png" << "/d/x.png.jpg";
    QTest::newRow("cyrillic name") << "/d/Обложка.JPG" << "/d/Обложка.jpg";
    // A name that is only ".jpg" stays as it is, and a path shorter than the ending gets ".jpg"
    // added.
    QTest::newRow("only the ending") << "/d/.jpg" << "/d/.jpg";
    QTest::newRow("short") << "jp" << "jp.jpg";
  }
  void TargetPath() {
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(CoverTargetPath(chosen.toStdString())), expected);
  }
};

QTEST_MAIN(CoverFileNameTest)
#include "cover_file_name_test.moc"
