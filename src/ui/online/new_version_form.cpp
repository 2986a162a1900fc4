#include "ui/online/new_version_form.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

#include "platform/system/shell_open.h"
#include "ui/access/accessible_names.h"
#include "ui/windows/link_label.h"
#include "ui/online/word_elide.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

constexpr int kClientWidth = 225;
// The close button keeps 7 pixels below it in both forms.
constexpr int kLongClientHeight = 239;
constexpr int kShortClientHeight = 135;
// The site's address is a darker blue than the program's other links.
const QColor kSiteLinkColour(0, 0, 0x93);
// What a window manager's title bar takes besides the caption: the icon, the buttons and
// their spacing.
constexpr int kTitleBarReserve = 150;
// The frame and the spacing around a group box's title.
constexpr int kGroupTitleReserve = 20;

// The labels hold one line: a line break from the site shows as a blank.
QString OneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

QLabel* MakeLabel(QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(parent);
  label->setGeometry(x, y, width, 13);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);  // names from the site are text, never markup
  return label;
}

}  // namespace

TNewVersionF::TNewVersionF(const NewItemTP& item, const std::string& webSite, QWidget* owner, ShellOpener open)
    : QDialog(owner), webSite_(webSite), open_(std::move(open)) {
  if (!open_) open_ = [](const std::string& target) { ShellOpen(target); };
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  CreateControls();
  FormCreate(item);
}

void TNewVersionF::CreateControls() {
  GroupBox = new QGroupBox(this);
  GroupBox->setGeometry(8, 8, 209, 193);
  lbl1 = MakeLabel(GroupBox, 3, 16, 203);
  lbl2 = MakeLabel(GroupBox, 6, 32, 195);
  QFont bold = lbl2->font();
  bold.setBold(true);
  lbl2->setFont(bold);
  lbl3 = MakeLabel(GroupBox, 5, 48, 199);
  lbl4 = new LinkLabel(QString(), GroupBox, kSiteLinkColour);
  lbl4->setGeometry(6, 64, 195, 13);
  lbl4->setAlignment(Qt::AlignCenter);
  ui::SetAccessibleText(lbl4, QStringLiteral("Веб-сайт программы"), QStringLiteral("Открыть сайт программы в браузере"));
  connect(lbl4, &LinkLabel::clicked, this, &TNewVersionF::lbl4Click);
  InfoTextMemo = new QPlainTextEdit(GroupBox);
  InfoTextMemo->setGeometry(6, 83, 195, 102);
  InfoTextMemo->setReadOnly(true);
  InfoTextMemo->setTabChangesFocus(true);
  ui::SetAccessibleText(InfoTextMemo, QStringLiteral("Что нового"));
  InfoTextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  InfoTextMemo->installEventFilter(this);
  CloseBt = new QPushButton(QStringLiteral("Закрыть"), this);
  CloseBt->setGeometry(60, 207, 101, 25);
  CloseBt->setDefault(true);
  CloseBt->setFocus();
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::accept);
}

// Enter closes the window as in every dialog, also while the description has the focus:
// the memo is read-only and has no use for it.
bool TNewVersionF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == InfoTextMemo && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CloseBt->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TNewVersionF::FormCreate(const NewItemTP& item) {
  const QString name = OneLine(FromCp1251(item.NewName));
  if (item.IsUpdate) {
    setWindowTitle(QStringLiteral("Новое обновление!"));
    GroupBox->setTitle(QStringLiteral("Новое обновление:"));
    lbl1->setText(QStringLiteral("Доступно новое обновление:"));
    lbl3->setText(QStringLiteral("Скачать обновление можно с сайта:"));
  } else {
    setWindowTitle(QStringLiteral("Новая версия!"));
    GroupBox->setTitle(QStringLiteral("Новая версия:"));
    lbl1->setText(QStringLiteral("Доступна новая версия программы:"));
    lbl3->setText(QStringLiteral("Скачать новую версию можно с сайта:"));
  }
  if (item.NewInfo.empty()) {
    InfoTextMemo->hide();
    GroupBox->resize(GroupBox->width(), 89);
    CloseBt->move(CloseBt->x(), 103);
    setFixedSize(kClientWidth, kShortClientHeight);
  } else {
    setFixedSize(kClientWidth, kLongClientHeight);
  }
  FitFixedTexts();
  SetLabel(lbl2, item.IsUpdate ? name : QStringLiteral("Зельво v") + name);
  lbl4->SetCaption(OneLine(FromCp1251(webSite_)));
  // The memo shows the description's lines as the site wrote them.
  InfoTextMemo->setPlainText(FromCp1251(item.NewInfo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The window is laid out for a narrow font; with a wider one it grows just enough for its
// own texts to show whole: the labels, the group's title and the caption in the title bar.
// Only names from the site may end in an ellipsis.
void TNewVersionF::FitFixedTexts() {
  int extra = 0;
  for (QLabel* label : {lbl1, lbl3}) {
    extra = std::max(extra, label->fontMetrics().horizontalAdvance(label->text()) + 2 - label->width());
  }
  const int groupTitle = GroupBox->fontMetrics().horizontalAdvance(GroupBox->title());
  extra = std::max(extra, groupTitle + kGroupTitleReserve - GroupBox->width());
  extra = std::max(extra, CaptionWidth() + kTitleBarReserve - width());
  if (extra <= 0) return;
  for (QWidget* widget : std::initializer_list<QWidget*>{GroupBox, lbl1, lbl2, lbl3, lbl4, InfoTextMemo}) {
    widget->resize(widget->width() + extra, widget->height());
  }
  CloseBt->move(CloseBt->x() + extra / 2, CloseBt->y());
  setFixedSize(width() + extra, height());
}

// The caption as title bars draw it: in bold.
int TNewVersionF::CaptionWidth() const {
  QFont caption = font();
  caption.setBold(true);
  return QFontMetrics(caption).horizontalAdvance(windowTitle());
}

// The text stays as the tooltip when the label has to shorten it, itself bounded.
void TNewVersionF::SetLabel(QLabel* label, const QString& text) {
  const QString shown = ElideAtWord(text, label->fontMetrics(), label->width());
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : BoundedLabelText(text));
}

// Failures of the shell are not reported.
void TNewVersionF::lbl4Click() { open_(webSite_); }

bool TNewVersionF::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) QApplication::beep();
  return QDialog::event(event);
}

}  // namespace zelvo
