#include "ui/windows/license_form.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/app/app_state.h"
#include "core/app/constants.h"
#include "core/text/cp1251.h"
#include "ui/access/accessible_names.h"
#include "ui/windows/contacts.h"
#include "ui/windows/read_only_text_menu.h"

namespace zelvo {

namespace {

// The number of dashes in the rule that parts the contact lines from the clauses.
constexpr int kRuleLength = 109;
// The blank space between the frame and the text, in pixels.
constexpr int kTextMargin = 8;

// Seven numbered clauses with an empty line between each two; the text ends without a line break.
constexpr const char* kClauses =
    "1. Программа «Зельво» (далее — Программа) распространяется бесплатно. Вы можете "
    "устанавливать и использовать её на любом числе компьютеров без ограничения срока.\n"
    "\n"
    "2. Вы можете свободно копировать и передавать другим лицам дистрибутив Программы при "
    "условии, что он передаётся целиком, без изменений и без взимания платы.\n"
    "\n"
    "3. Запрещается изменять, декомпилировать и дизассемблировать Программу, а также "
    "распространять её в составе платных сборников без письменного согласия автора.\n"
    "\n"
    "4. Тексты песен, описания и обложки альбомов, входящие в библиотеку Программы, "
    "принадлежат их правообладателям и предоставлены только для личного ознакомления.\n"
    "\n"
    "5. Программа предоставляется «как есть». Автор не даёт никаких гарантий её пригодности "
    "для определённой цели и не отвечает за ошибки в текстах библиотеки.\n"
    "\n"
    "6. Автор не несёт ответственности за любой прямой или косвенный ущерб, в том числе за "
    "потерю данных, возникший в результате использования или невозможности использования "
    "Программы.\n"
    "\n"
    "7. Устанавливая и используя Программу, вы подтверждаете, что прочитали это соглашение и "
    "принимаете все его условия. Если вы не согласны с ними, удалите Программу со своего "
    "компьютера.";

}  // namespace

std::string LicenseText(const std::string& webSiteUtf8) {
  // Every piece must be UTF-8, because the result goes to QString::fromStdString, which reads
  // UTF-8.
  return "Зельво v" + std::string(kVersionText) + "\n" +
         "Авторские права © 2026 Зельво. Все права защищены.\n" +
         "WWW: " + webSiteUtf8 + "\n" +
         "E-mail: " + std::string(kContactEmail) + "\n" +
         "ICQ: " + std::string(kMessengerNumber) + "\n" +
         std::string(kRuleLength, '-') + "\n" +
         "\n" + kClauses;
}

TLicenseForm::TLicenseForm(const AppState& state, QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Лицензионное соглашение"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The user cannot resize the dialog; the text view takes all of it because the layout has no
  // margins.
  setFixedSize(461, 400);

  ViewLicense = new QPlainTextEdit(this);
  ViewLicense->setReadOnly(true);
  ViewLicense->setTabChangesFocus(true);
  ui::SetAccessibleText(ViewLicense, QStringLiteral("Текст лицензионного соглашения"));
  ViewLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines wrap between words only, so the rule under the contacts runs to the edge as one
  // line instead of spilling a few dashes onto the next.
  ViewLicense->setWordWrapMode(QTextOption::WordWrap);
  ViewLicense->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The stored web site is CP1251, so it is converted first and the whole string stays UTF-8.
  ViewLicense->setPlainText(QString::fromStdString(LicenseText(Cp1251ToUtf8(state.WebSite))));
  ViewLicense->document()->setDocumentMargin(kTextMargin);  // the text does not touch the frame
  // Puts the cursor, and with it the view, at the first line.
  ViewLicense->moveCursor(QTextCursor::Start);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ViewLicense);

  Memo_Menu = new ReadOnlyTextMenu(ViewLicense, this);
  // These are the menu's own action objects, so a change made through either name shows in the
  // menu.
  Copy = Memo_Menu->Copy;
  SelectAll = Memo_Menu->SelectAll;
}

void TLicenseForm::Memo_MenuPopup() { Memo_Menu->MenuPopup(); }

void TLicenseForm::CopyClick() { Memo_Menu->CopyClick(); }

void TLicenseForm::SelectAllClick() { Memo_Menu->SelectAllClick(); }

}  // namespace zelvo
