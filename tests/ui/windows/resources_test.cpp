// Every picture the windows load exists in the resources, decodes, and has the size the
// layouts are drawn for.
#include <QtTest>

#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"

using namespace zelvo::ui;

// Data-driven and per-index checks that each picture the windows load comes out of the resources
// with the pixel size its layout expects, and that out-of-range indices give null results.
class ResourcesTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a resource path constant with the exact size the layouts are drawn for; QTest
  // runs FixedSizePictures once per row, with the row name in any failure message.
  void FixedSizePictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("up") << res::kArrowUp << QSize(25, 8);
    QTest::newRow("down") << res::kArrowDown << QSize(25, 8);
    QTest::newRow("no cover") << res::kNotImage << QSize(81, 77);
    QTest::newRow("info button") << res::kInfoButton << QSize(16, 16);
    QTest::newRow("list button") << res::kListButton << QSize(16, 16);
    QTest::newRow("about") << res::kAboutPicture << QSize(400, 250);
    QTest::newRow("site1") << res::kSite1 << QSize(152, 18);
    QTest::newRow("site2") << res::kSite2 << QSize(152, 18);
    QTest::newRow("mail1") << res::kMail1 << QSize(105, 18);
    QTest::newRow("mail2") << res::kMail2 << QSize(105, 18);
    QTest::newRow("icq1") << res::kIcq1 << QSize(76, 18);
    QTest::newRow("icq2") << res::kIcq2 << QSize(76, 18);
  }
  void FixedSizePictures() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QCOMPARE(ResourcePixmap(path).size(), size);
  }

  void SplashPicturesAreSevenDistinctJpegs() {
    QSet<qint64> keys;
    for (int i = 0; i < res::kSplashCount; ++i) {
      const QPixmap picture = SplashPicture(i);
      QCOMPARE(picture.size(), QSize(370, 137));
      // The top-right pixel serves as a cheap fingerprint: the set reaches kSplashCount entries
      // only if no two splash pictures share that pixel value.
      keys.insert(picture.toImage().pixel(369, 0));
      // The file is read straight from kSplashPattern with the index filled in, so the check
      // covers the stored bytes, which must begin with the JPEG start bytes, and not only the
      // decoded pixmap.
      QFile file(QString::fromLatin1(res::kSplashPattern).arg(i));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(file.read(3) == QByteArray("\xFF\xD8\xFF"));
    }
    QCOMPARE(keys.size(), res::kSplashCount);
    // Both neighbours of the valid range, -1 and kSplashCount, must yield null pictures.
    QVERIFY(SplashPicture(-1).isNull());
    QVERIFY(SplashPicture(res::kSplashCount).isNull());
  }

  void MenuIconsCoverEveryIndexAndOnlyThose() {
    for (int i = 0; i < kMenuIconCount; ++i) {
      const QIcon icon = MenuIcon(i);
      QVERIFY2(!icon.isNull(), qPrintable(QString::number(i)));
      QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
      QVERIFY(!icon.pixmap(16, 16).toImage().isNull());
    }
    QVERIFY(MenuIcon(-1).isNull());
    QVERIFY(MenuIcon(kMenuIconCount).isNull());
  }

  void ProgramIconHasEverySize() {
    const QIcon icon = ProgramIcon();
    // Each listed size must come back at exactly that size.
    for (int size : res::kProgramIconSizes) QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
    // The SVG source must load as an image too.
    QVERIFY(!QImage(res::kProgramIconSvg).isNull());
  }
};

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
