/*
 * Builds the fixed-size about box: a full-window picture whose text is given to screen readers,
 * with three picture links placed over it. Each link's click goes to a handler that passes an
 * address to the ShellOpener. The opener falls back to the system's ShellOpen when the caller
 * gives none, so tests can watch the addresses instead of launching programs. Escape closes the
 * box, and every other key is swallowed.
 */
#include "ui/windows/about_form.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/app/app_state.h"
#include "core/app/constants.h"
#include "platform/system/shell_open.h"
#include "ui/access/accessible_names.h"
#include "ui/access/accessible_roles.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"
#include "ui/windows/contacts.h"
#include "ui/windows/picture_label.h"

namespace zelvo {

namespace {

// The label takes the size of its normal picture; x and y place it over the matching spot of the
// about picture.
PictureLabel* MakeLink(QWidget* parent, const char* normal, const char* hover, int x, int y) {
  auto* link = new PictureLabel(ui::ResourcePixmap(normal), parent, ui::ResourcePixmap(hover));
  link->setGeometry(x, y, link->pixmap().width(), link->pixmap().height());
  link->setCursor(Qt::PointingHandCursor);
  return link;
}

}  // namespace

TAboutForm::TAboutForm(const AppState& state, QWidget* owner, ShellOpener open)
    : QDialog(owner), webSite_(state.WebSite), open_(std::move(open)) {
  // Filling an empty opener here lets the three click handlers call open_ without checking it.
  if (!open_) open_ = [](const std::string& target) { ShellOpen(target); };
  setWindowTitle(QStringLiteral("О программе..."));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(400, 250);

  AboutImg = new QLabel(this);
  AboutImg->setPixmap(ui::ResourcePixmap(ui::res::kAboutPicture));
  AboutImg->setGeometry(0, 0, 401, 252);
  // The picture's text, for a screen reader.
  ui::ReadAsText(AboutImg, QStringLiteral("Зельво, версия ") + QString::fromLatin1(kVersionText.data(), kVersionText.size()) +
                               QStringLiteral(". Просмотр текстов песен с обложками и описаниями альбомов. "
                                              "Распространяется бесплатно. © 2026 Зельво. Все права защищены."));
  AboutImg->setAccessibleDescription(QStringLiteral("О программе"));
  // These are fixed pixel positions over the about picture's artwork, so they must move with it.
  GetSite = MakeLink(this, ui::res::kSite1, ui::res::kSite2, 242, 163);
  GetMail = MakeLink(this, ui::res::kMail1, ui::res::kMail2, 288, 184);
  GetICQ = MakeLink(this, ui::res::kIcq1, ui::res::kIcq2, 317, 204);
  ui::SetAccessibleText(GetSite, QStringLiteral("Веб-сайт программы"), QStringLiteral("Открыть сайт в браузере"));
  ui::SetAccessibleText(GetMail, QStringLiteral("Написать письмо"), QStringLiteral("Открыть почтовую программу"));
  ui::SetAccessibleText(GetICQ, QStringLiteral("Профиль в мессенджере"), QStringLiteral("Открыть профиль в браузере"));
  connect(GetSite, &PictureLabel::clicked, this, &TAboutForm::GetSiteClick);
  connect(GetMail, &PictureLabel::clicked, this, &TAboutForm::GetMailClick);
  connect(GetICQ, &PictureLabel::clicked, this, &TAboutForm::GetICQClick);
}

// Failures of the shell (no browser, no mail program) are not reported.
void TAboutForm::GetSiteClick() { open_(webSite_); }

// A mailto: address, which the shell hands to the user's mail program.
void TAboutForm::GetMailClick() { open_("mailto:" + std::string(kContactEmail)); }

void TAboutForm::GetICQClick() { open_(std::string(kMessengerProfileUrl)); }

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Accepting the event stops Escape from reaching the owner window.
    event->accept();
    reject();
    return;
  }
  // No other key does anything here; in particular Enter must not close the box.
  event->accept();
}

}  // namespace zelvo
