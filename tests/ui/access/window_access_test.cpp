// Every window as a keyboard and screen-reader user meets it, read through Qt's own
// accessibility interfaces (the ones the desktop's accessibility bus is fed from): the names
// and roles of the controls, the order Tab visits them in, Esc and Enter, the access keys of
// the menus, the text of the page and the headers of the tables.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "keyboard_walk.h"
#include "main_form_harness.h"
#include "platform/settings/settings_store.h"
#include "ui/app/cover_label.h"
#include "ui/app/text_list_box.h"
#include "ui/online/new_version_form.h"
#include "ui/online/news_form.h"
#include "ui/pages/save/exists_file_form.h"
#include "ui/pages/view/text_view.h"
#include "ui/search/search_form.h"
#include "ui/windows/hidden_form.h"
#include "ui/windows/list_artists_form.h"
#include "ui/windows/start_form.h"

namespace zelvo::test {
namespace {

// A window opened from the main window: what opens it, and what a keyboard user meets there.
struct OpenedWindow {
  const char* Title;
  std::function<void(TMainForm&)> Open;
  QStringList TabOrder;  // from the first control on, as a screen reader names the stops
};

// What the keyboard found in a window while it was open.
struct KeyboardVisit {
  QStringList Unnamed;
  QStringList TabOrder;
  bool ClosedByEsc = false;
};

KeyboardVisit VisitWithKeyboard(QDialog& dialog) {
  KeyboardVisit visit;
  if (!ShowActive(&dialog)) return visit;
  visit.Unnamed = UnnamedControls(&dialog);
  const QList<QWidget*> controls = KeyboardControls(&dialog);
  QWidget* first = dialog.nextInFocusChain();
  while (first != &dialog && !controls.contains(first)) first = first->nextInFocusChain();
  if (first != &dialog) visit.TabOrder = TabWalk(first);
  QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
  visit.ClosedByEsc = !dialog.isVisible() && dialog.result() != QDialog::Accepted;
  return visit;
}

QStringList MenuCaptions(const QList<QAction*>& actions) {
  QStringList captions;
  for (const QAction* action : actions) {
    if (!action->isSeparator()) captions << action->text();
  }
  return captions;
}

// "caption: problem" for a menu item without an access key, or with one that another item
// of the same menu has too.
QStringList AccessKeyProblems(const QList<QAction*>& actions) {
  QStringList problems;
  QString used;
  for (const QString& caption : MenuCaptions(actions)) {
    const qsizetype amp = caption.indexOf('&');
    if (amp < 0 || amp + 1 >= caption.size()) {
      problems << caption + ": нет клавиши";
      continue;
    }
    const QChar key = caption[amp + 1].toLower();
    if (used.contains(key)) problems << caption + ": клавиша повторяется";
    used += key;
  }
  return problems;
}

}  // namespace

class WindowAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { harness_.reset(); }
  void MainWindowControlsAreNamedAndReachedInReadingOrder();
  void CountCaptionsAreReadWithTheirFields();
  void PictureButtonsAndTheCoverHaveNamesAndDescriptions();
  void TextViewExposesThePageAsText();
  void TrackListAnnouncesTheSelectedTrack();
  void CoverOpensWithTheKeyboard();
  void MenusHaveAccessKeysAndKeepTheirCaptions();
  void WindowsOfTheMainWindowAreNamedReachableAndCloseWithEsc();
  void OtherWindowsAreNamedReachableAndCloseWithEsc();
  void DialogsAcceptWithEnterOnTheirDefaultButton();
  void TablesExposeRowsColumnsAndHeaders();

 private:
  TMainForm& Form() { return harness_->Form(); }
  void ShowFirstTrack();

  std::unique_ptr<MainFormHarness> harness_;
};

void WindowAccessTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
  harness_->OpenShown();
  QVERIFY(ShowActive(&Form()));
}

void WindowAccessTest::ShowFirstTrack() {
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum("Первый");
  Form().Track->setCurrentRow(1);  // "01. Утро", after the separator
  Form().TrackClick();
}

void WindowAccessTest::MainWindowControlsAreNamedAndReachedInReadingOrder() {
  ShowFirstTrack();
  QCOMPARE(UnnamedControls(&Form()), QStringList());
  const QStringList expected{
      "Исполнитель (2)",        "Об исполнителе", "Список исполнителей", "Альбом (4)", "Поиск текстов", "Поиск",
      "Список текстов (3)",     "Сохранить текст", "Подробнее",          "Обложка альбома", "Вверх",    "Текст"};
  QCOMPARE(TabWalk(Form().Artist), expected);
}

void WindowAccessTest::CountCaptionsAreReadWithTheirFields() {
  harness_->ChooseArtist("Solo");
  QCOMPARE(Form().ArtistGroup->title(), QString("Исполнитель (2):"));
  QCOMPARE(SpokenName(Form().Artist), QString("Исполнитель (2)"));
  QCOMPARE(SpokenName(Form().Album), QString("Альбом (1)"));
  QCOMPARE(SpokenName(Form().Track), QString("Список текстов (1)"));
  // The field inside the box, where the caret is, says the same.
  QCOMPARE(Form().Album->lineEdit()->accessibleName(), QString("Альбом (1)"));
}

void WindowAccessTest::PictureButtonsAndTheCoverHaveNamesAndDescriptions() {
  struct Expected {
    QWidget* Control;
    QString Name;
  };
  const Expected table[] = {{Form().InfoArBt, "Об исполнителе"},
                            {Form().ListArBt, "Список исполнителей"},
                            {Form().UpBt, "Вверх"},
                            {Form().ImageAlbum, "Обложка альбома"}};
  for (const Expected& row : table) {
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(row.Control);
    QCOMPARE(readable->text(QAccessible::Name), row.Name);
    QVERIFY2(readable->text(QAccessible::Description).size() > 10, qPrintable(row.Name));
  }
  Form().UpBtClick();
  QCOMPARE(SpokenName(Form().UpBt), QString("Вниз"));
  QCOMPARE(Form().UpBt->toolTip(), QString("Вниз"));
}

void WindowAccessTest::TextViewExposesThePageAsText() {
  ShowFirstTrack();
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Form().ViewText);
  QVERIFY(view->textInterface() != nullptr);
  const QString page = view->textInterface()->text(0, view->textInterface()->characterCount());
  QVERIFY2(page.contains("Утро") && page.contains("Музыка: А") && page.contains("Первая строка утра"), qPrintable(page));
  QVERIFY(view->state().readOnly);
  QVERIFY(Form().ViewText->tabChangesFocus());
}

void WindowAccessTest::TrackListAnnouncesTheSelectedTrack() {
  ShowFirstTrack();
  Form().Track->setFocus();
  QTest::keyClick(Form().Track, Qt::Key_Down);  // "02. Вечер"
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Form().Track);
  QVERIFY(list->tableInterface() != nullptr);
  const QList<QAccessibleInterface*> cells = list->tableInterface()->selectedCells();
  QCOMPARE(cells.size(), 1);
  QAccessibleInterface* selected = cells[0];
  QCOMPARE(selected->text(QAccessible::Name), QString("02. Вечер"));
  QVERIFY(selected->state().selected && selected->state().focused);
}

void WindowAccessTest::CoverOpensWithTheKeyboard() {
  ShowFirstTrack();
  QVERIFY(Form().ImageAlbum->isEnabled());
  Form().ImageAlbum->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Form().ImageAlbum, Qt::Key_Space);
  QCOMPARE(harness_->ModalTitles().size(), std::size_t{1});
  QVERIFY(harness_->ModalTitles()[0].startsWith("Обложка"));
}

void WindowAccessTest::MenusHaveAccessKeysAndKeepTheirCaptions() {
  const QList<QAction*> titles = Form().menuBar()->actions();
  QCOMPARE(AccessKeyProblems(titles), QStringList());
  QStringList shown;
  for (QAction* title : titles) {
    QCOMPARE(AccessKeyProblems(title->menu()->actions()), QStringList());
    shown << QString(title->text()).remove('&') + ": " + MenuCaptions(title->menu()->actions()).join(", ").remove('&');
  }
  for (QMenu* popup : {Form().Text_Menu, Form().Edit_Menu, Form().Tray_Menu})
    QCOMPARE(AccessKeyProblems(popup->actions()), QStringList());
  // The captions themselves stay as they were; only the underlined letters are new.
  QCOMPARE(shown.mid(0, 2), QStringList({
      "Файл: Сохранить текст..., Печать..., Сохранить как PDF..., Песенник (PDF), Обновить программу, Настройки, "
      "Статистика, Выход",
      "Поиск: Поиск текстов, Поиск фразы"}));
  QVERIFY(shown.contains("Справка: Клавиши, Проверить наличие новой версии..., Новости на сайте, Веб-сайт программы, "
                         "Лицензионное соглашение, О программе..."));
}

void WindowAccessTest::WindowsOfTheMainWindowAreNamedReachableAndCloseWithEsc() {
  harness_->State().WebSite = "http://127.0.0.1:9/";  // the news window's address: nothing answers
  ShowFirstTrack();
  const OpenedWindow windows[] = {
      {"Поиск...", [](TMainForm& form) { form.FindBtClick(); },
       {"Вид поиска", "Название текста", "Поиск с учетом регистра", "Найти", "Закрыть", "Найденные тексты"}},
      {"Обновление программы", [](TMainForm& form) { form.Update_MenuClick(); },
       {"Файл обновления", "Обзор", "Показать статистику", "Закрыть"}},
      {"Настройки", [](TMainForm& form) { form.Settings_MenuClick(); },
       {"Разделы настроек", "Показывать \"Лого\" при запуске программы",
        "Проверять наличие новой версии при запуске программы",
        "Запомнить положение и размер окна при завершении программы",
        "Запомнить выбранного исполнителя при завершении программы", "Всегда показывать значек в трее",
        "При нажатии на кнопку \"Свернуть\", сворачивать программу в трей",
        "При нажатии на кнопку \"Закрыть\", сворачивать программу в трей", "По умолчанию", "ОК", "Отмена",
        "Применить"}},
      {"Список исполнителей", [](TMainForm& form) { form.ListArBtClick(); },
       {"Исполнители на 0-9", "Поиск исполнителя", "Исполнители", "Закрыть"}},
      {"Новости", [](TMainForm& form) { form.NewsSiteClick(); }, {"Новости", "Закрыть"}},
      {"Подробно о альбоме...", [](TMainForm& form) { form.DetailBtClick(); }, {"Сведения об альбоме", "Закрыть"}},
      {"Обложка", [](TMainForm& form) { form.ImageAlbumClick(); }, {}},
      {"О программе...", [](TMainForm& form) { form.About_MenuClick(); },
       {"Веб-сайт программы", "Написать письмо", "Профиль в мессенджере"}},
      {"Лицензионное соглашение", [](TMainForm& form) { form.License_MenuClick(); },
       {"Текст лицензионного соглашения"}},
  };
  for (const OpenedWindow& window : windows) {
    KeyboardVisit visit;
    QString title;
    harness_->SetModalScript([&](QDialog& dialog) {
      title = dialog.windowTitle();
      visit = VisitWithKeyboard(dialog);
    });
    window.Open(Form());
    const QString who = window.Title;
    QVERIFY2(title.startsWith(who), qPrintable(who + " / " + title));
    QVERIFY2(visit.Unnamed.isEmpty(), qPrintable(who + ": " + visit.Unnamed.join("; ")));
    if (!window.TabOrder.isEmpty()) {
      QVERIFY2(visit.TabOrder == window.TabOrder, qPrintable(who + ": " + visit.TabOrder.join(" | ")));
    } else {
      QVERIFY2(!visit.TabOrder.contains("(застряло)"), qPrintable(who + ": " + visit.TabOrder.join(" | ")));
    }
    QVERIFY2(visit.ClosedByEsc, qPrintable(who));
  }
}

void WindowAccessTest::OtherWindowsAreNamedReachableAndCloseWithEsc() {
  harness_->State().HiddenArtists.Add("Скрытый");
  THiddenForm hidden(harness_->State(), harness_->Settings(), harness_->Messages(), &Form());
  KeyboardVisit visit = VisitWithKeyboard(hidden);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.TabOrder, QStringList({"Скрытые исполнители", "Восстановить", "Закрыть"}));
  QVERIFY(visit.ClosedByEsc);

  NewItemTP item;
  item.NewName = "2.2";
  item.NewInfo = "Исправления";
  TNewVersionF newVersion(item, "http://127.0.0.1:9/", &Form(), [](const std::string&) {});
  visit = VisitWithKeyboard(newVersion);
  QCOMPARE(visit.Unnamed, QStringList());
  QVERIFY2(visit.TabOrder == QStringList({"Веб-сайт программы", "Что нового", "Закрыть"}), qPrintable(visit.TabOrder.join(" | ")));
  QVERIFY(visit.ClosedByEsc);

  TExistsFileForm replace(&Form());
  visit = VisitWithKeyboard(replace);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.TabOrder, QStringList({"Да", "Нет"}));
  QVERIFY(visit.ClosedByEsc);
  QCOMPARE(QAccessible::queryAccessibleInterface(&replace)->text(QAccessible::Description),
           QString("Файл уже существует. Заменить?"));

  TStartForm splash(0.0, 0);
  QCOMPARE(UnnamedControls(&splash), QStringList());
}

void WindowAccessTest::DialogsAcceptWithEnterOnTheirDefaultButton() {
  const auto pressEnter = [](QDialog& dialog) {
    if (!ShowActive(&dialog)) return -1;
    QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Return);
    return dialog.isVisible() ? -1 : dialog.result();
  };
  TExistsFileForm replace(&Form());
  QCOMPARE(pressEnter(replace), int(TExistsFileForm::AnswerYes));

  int result = -1;
  harness_->SetModalScript([&](QDialog& dialog) { result = pressEnter(dialog); });
  ShowFirstTrack();
  Form().DetailBtClick();
  QCOMPARE(result, int(QDialog::Accepted));
  result = -1;
  Form().Settings_MenuClick();
  QCOMPARE(result, int(QDialog::Accepted));
}

void WindowAccessTest::TablesExposeRowsColumnsAndHeaders() {
  const auto headers = [](QTableView* table) {
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(table);
    QStringList names;
    QAccessibleTableInterface* cells = readable->tableInterface();
    if (cells == nullptr || cells->rowCount() == 0) return names;
    for (int column = 0; column < cells->columnCount(); ++column) {
      for (QAccessibleInterface* header : cells->cellAt(0, column)->tableCellInterface()->columnHeaderCells()) {
        names << header->text(QAccessible::Name);
        // Qt makes a new header cell at every call and leaves it to the caller.
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
      }
    }
    return names << QString::number(cells->rowCount());
  };
  QStringList searchHeaders;
  QStringList artistHeaders;
  harness_->SetModalScript([&](QDialog& dialog) {
    if (auto* search = qobject_cast<TSearchForm*>(&dialog)) {
      search->FindEd_1->setText("е");
      search->FindBtClick();
      QTRY_VERIFY(!search->Searching());
      search->CollectResults();
      searchHeaders = headers(search->ResultList);
    }
    if (auto* artists = qobject_cast<TListArtistsForm*>(&dialog)) artistHeaders = headers(artists->List);
  });
  Form().FindBtClick();
  QCOMPARE(searchHeaders, QStringList({"Исполнитель", "Альбом", "Трек", "4"}));
  Form().ListArBtClick();
  QCOMPARE(artistHeaders, QStringList({"№", "Исполнитель", "Кол-во текстов", "2"}));
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::WindowAccessTest)
#include "window_access_test.moc"
