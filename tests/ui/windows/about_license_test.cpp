// The about box (links, Esc) and the licence window (completed lines, copy menu).
#include <QtTest>

#include <QPlainTextEdit>
#include <QTextBlock>

#include "core/app/app_state.h"
#include "ui/windows/about_form.h"
#include "ui/windows/contacts.h"
#include "ui/windows/license_form.h"
#include "ui/windows/picture_label.h"

using namespace zelvo;

// Builds the about box and the licence window on the shared state_ with no parent, then checks
// their behaviour through Qt events and direct slot calls. The about box is given a callback that
// receives each link target, so link clicks are recorded rather than opened. The licence window is
// checked for its filled-in header lines, its line wrapping and its copy menu. state_ is a member
// of the test object, so a WebSite set in one test function is still set in the later ones.
class AboutLicenseTest : public QObject {
  Q_OBJECT

  AppState state_;

 private slots:
  // Return and A are sent first, so the test shows that only Escape hides the box; the Rejected
  // result shows that Escape takes the reject path.
  void EscClosesTheAboutBoxOtherKeysDoNot() {
    TAboutForm about(state_, nullptr, [](const std::string&) {});
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_Return);
    QTest::keyClick(&about, Qt::Key_A);
    QVERIFY(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Rejected));
  }

  void LinksOpenTheirAddresses() {
    state_.WebSite = "http://www.zelvo.example";
    std::vector<std::string> opened;
    TAboutForm about(state_, nullptr, [&](const std::string& target) { opened.push_back(target); });
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The loop's order fixes the order of targets in opened (site, mail, then the messenger
    // profile), and each link must also show the pointing-hand cursor.
    for (PictureLabel* link : {about.GetSite, about.GetMail, about.GetICQ}) {
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
      QTest::mouseClick(link, Qt::LeftButton);
    }
    // The site target is state_.WebSite unchanged, while the mail target is the contact address
    // with a mailto: prefix.
    QCOMPARE(opened, (std::vector<std::string>{"http://www.zelvo.example", "mailto:" + std::string(kContactEmail),
                                               std::string(kMessengerProfileUrl)}));
  }

  void LinksShowTheirHoverPictureUnderTheMouse() {
    TAboutForm about(state_, nullptr, [](const std::string&) {});
    const QImage normal = about.GetMail->pixmap().toImage();
    // The enter event is sent directly, so the box need not be shown. The picture must change on
    // enter and come back to exactly the same image on leave.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(about.GetMail, &enter);
    QVERIFY(about.GetMail->ShowsHover());
    QVERIFY(about.GetMail->pixmap().toImage() != normal);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(about.GetMail, &leave);
    QCOMPARE(about.GetMail->pixmap().toImage(), normal);
  }

  void LicenceLinesAreCompleted() {
    state_.WebSite = "http://www.zelvo.example";
    TLicenseForm license(state_, nullptr);
    QCOMPARE(license.windowTitle(), QString("Лицензионное соглашение"));
    const QTextDocument* text = license.ViewLicense->document();
    // Block 1 is not checked. Blocks 2 to 4 hold the site, the mail address and the messenger
    // number, filled from the state and the contact constants, and block 5 is a rule of 109
    // dashes.
    QCOMPARE(text->findBlockByNumber(0).text(), QString("Зельво v2.1"));
    QCOMPARE(text->findBlockByNumber(2).text(), QString("WWW: http://www.zelvo.example"));
    QCOMPARE(text->findBlockByNumber(3).text(), QString("E-mail: ") + QString::fromUtf8(kContactEmail.data()));
    QCOMPARE(text->findBlockByNumber(4).text(), QString("ICQ: ") + QString::fromUtf8(kMessengerNumber.data()));
    QCOMPARE(text->findBlockByNumber(5).text(), QString(109, QLatin1Char('-')));
    // Each clause starts a new line with its number, a dot and a space, so searching for "\nN. "
    // finds clauses 1 to 7.
    for (int clause = 1; clause <= 7; ++clause)
      QVERIFY(license.ViewLicense->toPlainText().contains(QString("\n%1. ").arg(clause)));
    // The cursor stays at position 0, so the window opens with the top of the text in view.
    QCOMPARE(license.ViewLicense->textCursor().position(), 0);
    QVERIFY(license.ViewLicense->isReadOnly());
  }

  void LicenceRuleStaysOneLineWhileClausesWrap() {
    TLicenseForm license(state_, nullptr);
    license.show();
    QVERIFY(QTest::qWaitForWindowExposed(&license));
    const QTextDocument* text = license.ViewLicense->document();
    // Lines are laid out at the real width only after show. The 109-dash rule must fit on one
    // line, while block 7, a clause, must wrap.
    QCOMPARE(text->findBlockByNumber(5).layout()->lineCount(), 1);
    QVERIFY(text->documentMargin() >= 6);  // the text keeps off the frame
    QVERIFY(text->findBlockByNumber(7).layout()->lineCount() > 1);
  }

  void LicenceCopyIsEnabledOnlyAfterASelection() {
    TLicenseForm license(state_, nullptr);
    // The copy item's state is set when the popup is prepared, so Memo_MenuPopup is called again
    // after selecting all.
    license.Memo_MenuPopup();
    QVERIFY(!license.Copy->isEnabled());
    license.SelectAllClick();
    license.Memo_MenuPopup();
    QVERIFY(license.Copy->isEnabled());
  }
};

QTEST_MAIN(AboutLicenseTest)
#include "about_license_test.moc"
