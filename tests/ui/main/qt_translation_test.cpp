// Qt's own texts are Russian once the translation is installed.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTest>

#include "ui/app/qt_translation.h"

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void StandardButtonsAndFileDialogSpeakRussian();
};

void QtTranslationTest::StandardButtonsAndFileDialogSpeakRussian() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Skips rather than fails when Qt's translations folder has no qtbase_ru.qm, since the install
  // cannot succeed there.
  if (!QDir(folder).exists("qtbase_ru.qm")) QSKIP("Qt's Russian translation is not installed");
  QVERIFY(zelvo::ui::InstallQtTranslation(*QApplication::instance()));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
  // Only requires the file dialog's text to differ from the English, without fixing its exact
  // wording.
  QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QString("Look in:"));
}

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
