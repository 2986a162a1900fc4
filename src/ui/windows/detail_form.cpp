/*
 * Shows one album's details as read-only text in a resizable dialog. DetailText assembles the text
 * from the album record, converting each windows-1251 field to UTF-8. The form shows that text and
 * adds a copy and select-all menu. It restores its size and position from a WindowPlacement, which
 * done stores back on every close. By default that placement is one function-static object, so
 * each details window of the run opens where the last one closed.
 */
#include "ui/windows/detail_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "ui/access/accessible_names.h"
#include "ui/windows/read_only_text_menu.h"

namespace zelvo {

DetailPlacement& RunDetailPlacement() {
  // Lives for the whole run and is never written to the settings.
  static DetailPlacement placement;
  return placement;
}

std::string DetailText(const InfoAlbumTP& album) {
  return "Исполнитель: " + Cp1251ToUtf8(album.Artist) + "\r\nАльбом: " + Cp1251ToUtf8(album.Album) +
         "\r\nГод выпуска: " + Cp1251ToUtf8(album.Year) + "\r\n\r\n" + Cp1251ToUtf8(album.Description);
}

TDetailForm::TDetailForm(AppState& state, QWidget* owner, DetailPlacement* placement)
    : QDialog(owner), placement_(placement != nullptr ? *placement : RunDetailPlacement()) {
  setWindowTitle(QStringLiteral("Подробно о альбоме..."));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  resize(432, 286);
  setMinimumSize(300, 200);

  DetailView = new QPlainTextEdit(this);
  DetailView->setReadOnly(true);
  DetailView->setTabChangesFocus(true);
  ui::SetAccessibleText(DetailView, QStringLiteral("Сведения об альбоме"));
  DetailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The text edit keeps paragraphs; CR LF would show as an extra break.
  DetailView->setPlainText(QString::fromStdString(DetailText(state.AlbumInfo)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  OK = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DetailView);
  layout->addWidget(OK, 0, Qt::AlignRight);

  // The menu holds the actions; the form's Copy and SelectAll fields only point at them.
  DetailView_Menu = new ReadOnlyTextMenu(DetailView, this);
  Copy = DetailView_Menu->Copy;
  SelectAll = DetailView_Menu->SelectAll;

  // Runs after the default size is set, so a remembered placement overrides resize(432, 286).
  RestorePlacement(*this, placement_);
}

void TDetailForm::DetailView_MenuPopup() { DetailView_Menu->MenuPopup(); }

void TDetailForm::CopyClick() { DetailView_Menu->CopyClick(); }

void TDetailForm::SelectAllClick() { DetailView_Menu->SelectAllClick(); }

void TDetailForm::done(int result) {
  // Stored before QDialog::done, while the window still has its final geometry.
  StorePlacement(*this, placement_);
  QDialog::done(result);
}

}  // namespace zelvo
