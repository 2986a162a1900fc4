// Every window as a keyboard and screen-reader user meets it, read through Qt's own
// accessibility interfaces (the ones the desktop's accessibility bus is fed from): the names
// and roles of the controls, the order Tab visits them in, Esc and Enter, the access keys of
// the menus, the text of the page and the headers of the tables.
#include <QAccessible>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTabBar>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "keyboard_walk.h"
#include "ui/access/keyboard_layouts.h"
#include "ui/access/layout_free_access_keys.h"
#include "ui/app/full_screen_view.h"
#include "ui/edit/edit_commands.h"
#include "ui/library/import_defaults_form.h"
#include "ui/library/library_commands.h"
#include "ui/pages/view/find_bar.h"
#include "ui/settings/settings_form.h"
#include "ui/update/update_form.h"
#include "ui/windows/about_form.h"
#include "ui/windows/link_label.h"
#include "ui/windows/picture_label.h"
#include "main_form_harness.h"
#include "platform/settings/settings_store.h"
#include "ui/app/cover_label.h"
#include "ui/app/set_lists_controller.h"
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

// The access key of a caption ("Сохранить &как PDF..." has "к"); a null QChar for none.
QChar AccessKey(const QString& caption) {
  // The loop stops one character short of the end, so a trailing '&' gives no key. For example, in
  // "A && B" both ampersands are skipped and the result is null.
  for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
    if (caption[at] != '&') continue;
    if (caption[at + 1] != '&') return caption[at + 1];
    ++at;  // "&&" is an ampersand shown
  }
  return {};
}

// "caption: problem" for every caption whose access key is no Russian letter, or whose key
// (the same key in the Russian and the Latin layout) another caption of the same menu or
// window has too; with `everyOneHasAKey`, also for a caption without an access key.
QStringList AccessKeyProblems(const QStringList& captions, bool everyOneHasAKey) {
  QStringList problems;
  // Maps each physical key from ui::KeyOf to the latest caption that used it, so a clash is
  // reported against the caption seen before.
  QHash<QChar, QString> byKey;
  for (const QString& caption : captions) {
    const QChar letter = AccessKey(caption);
    // A caption without a key is a problem only when every caption must have one, as in menus.
    if (letter.isNull()) {
      if (everyOneHasAKey) problems << caption + ": нет клавиши";
      continue;
    }
    // A digit (the numbered recent libraries) is the same key in every layout.
    if (!letter.isDigit() && (letter.script() != QChar::Script_Cyrillic || ui::KeyOf(letter).isNull())) {
      problems << caption + ": клавиша не русская буква";
      continue;
    }
    // Digits serve as their own key.
    const QChar key = letter.isDigit() ? letter : ui::KeyOf(letter);
    if (byKey.contains(key)) problems << caption + ": та же клавиша, что у " + byKey[key];
    byKey.insert(key, caption);
  }
  return problems;
}

QStringList MenuCaptions(const QList<QAction*>& actions) {
  QStringList captions;
  for (const QAction* action : actions) {
    // Separators have no caption and are left out.
    if (!action->isSeparator()) captions << action->text();
  }
  return captions;
}

// The access key problems of a window's own controls (buttons, captions of fields, groups
// and tabs) and of each of its menus, whose every item has a key.
QStringList WindowAccessKeyProblems(QWidget* window) {
  QStringList captions;
  // findChildren reaches buttons of nested panels too; keys are not required here, only checked
  // where present.
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) captions << button->text();
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    // Only a label with a buddy hands its access key to a field, so only those captions take part.
    if (label->buddy() != nullptr) captions << label->text();
  }
  for (const QGroupBox* group : window->findChildren<QGroupBox*>()) captions << group->title();
  for (const QTabBar* tabs : window->findChildren<QTabBar*>()) {
    for (int tab = 0; tab < tabs->count(); ++tab) captions << tabs->tabText(tab);
  }
  QStringList problems = AccessKeyProblems(captions, false);
  // Each menu is checked on its own, since clashes matter only inside one menu, and there every
  // item needs a key.
  for (const QMenu* menu : window->findChildren<QMenu*>()) problems << AccessKeyProblems(MenuCaptions(menu->actions()), true);
  return problems;
}

// A window opened from the main window: what opens it, and what a keyboard user meets there.
struct OpenedWindow {
  const char* Title;
  // The test reads the visit right after this returns, so the window has to open modally during
  // the call for the harness's modal script to have run.
  std::function<void(TMainForm&)> Open;
  QStringList TabOrder;  // from the first control on, as a screen reader names the stops
};

// What the keyboard found in a window while it was open.
struct KeyboardVisit {
  QStringList Unnamed;
  QStringList TabOrder;
  QStringList AccessKeyProblems;
  bool ClosedByEsc = false;
};

KeyboardVisit VisitWithKeyboard(QDialog& dialog) {
  KeyboardVisit visit;
  // When the dialog does not become active, the visit stays empty and ClosedByEsc false, which
  // fails the caller's checks.
  if (!ShowActive(&dialog)) return visit;
  visit.Unnamed = UnnamedControls(&dialog);
  visit.AccessKeyProblems = WindowAccessKeyProblems(&dialog);
  const QList<QWidget*> controls = KeyboardControls(&dialog);
  // Follows the focus chain from the dialog to the first control Tab can reach; arriving back at
  // the dialog means it has none, and the walk is skipped.
  QWidget* first = dialog.nextInFocusChain();
  while (first != &dialog && !controls.contains(first)) first = first->nextInFocusChain();
  if (first != &dialog) visit.TabOrder = TabWalk(first);
  // Esc goes to the focused control, or to the dialog itself when nothing has the focus.
  QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
  // Hidden but not accepted: a dialog that Esc accepts would fail here.
  visit.ClosedByEsc = !dialog.isVisible() && dialog.result() != QDialog::Accepted;
  return visit;
}

}  // namespace

class WindowAccessTest : public QObject {
  Q_OBJECT

 private slots:
  // Applied once to the whole application before any test runs.
  void initTestCase() { ui::TakeAccessKeysInEitherLayout(*qApp); }
  void init();
  // Destroying the harness closes its main window, so every test starts from a fresh one built in
  // init.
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
  void AccessKeysWorkInEitherLayout();
  void ChangingValuesAreReadAsShown();
  void ClickableLabelsArePressableButtonsAndLinks();
  void WindowsOpenWithTheFocusWhereTheUserStarts();

 private:
  TMainForm& Form() { return harness_->Form(); }
  void ShowFirstTrack();

  std::unique_ptr<MainFormHarness> harness_;
};

void WindowAccessTest::init() {
  // Each test gets the standard library, a shown main form and an active window; key clicks and
  // focus checks depend on the window being active.
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
  harness_->OpenShown();
  QVERIFY(ShowActive(&Form()));
}

void WindowAccessTest::ShowFirstTrack() {
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum("Первый");
  Form().Track->setCurrentRow(1);  // "01. Утро", after the separator
  // Shows the text of the chosen track in the view.
  Form().TrackClick();
  QCoreApplication::processEvents();  // the star beside the text follows the text shown
}

void WindowAccessTest::MainWindowControlsAreNamedAndReachedInReadingOrder() {
  ShowFirstTrack();
  // Every control Tab reaches on the main window has a role and a Cyrillic name.
  QCOMPARE(UnnamedControls(&Form()), QStringList());
  const QStringList expected{
      "Исполнитель (2)",        "Об исполнителе", "Список исполнителей", "Альбом (4)", "Поиск текстов", "Поиск",
      "Список текстов (3)",     "Сохранить текст", "Подробнее",          "Обложка альбома", "Вверх",    "Избранное", "Текст"};
  // The walk starts at the artist box and ends when Tab comes back to it, so the list is one full
  // cycle.
  QCOMPARE(TabWalk(Form().Artist), expected);
}

void WindowAccessTest::CountCaptionsAreReadWithTheirFields() {
  harness_->ChooseArtist("Solo");
  // The group caption keeps its colon, while the box's spoken name drops it.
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
    // Besides its name, each control needs a description longer than ten characters.
    QVERIFY2(readable->text(QAccessible::Description).size() > 10, qPrintable(row.Name));
  }
  // After pressing Up, both the spoken name and the tooltip switch to the other direction.
  Form().UpBtClick();
  QCOMPARE(SpokenName(Form().UpBt), QString("Вниз"));
  QCOMPARE(Form().UpBt->toolTip(), QString("Вниз"));
}

void WindowAccessTest::TextViewExposesThePageAsText() {
  ShowFirstTrack();
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Form().ViewText);
  QVERIFY(view->textInterface() != nullptr);
  // characterCount reads the whole page at once: the title, its credits and its lines.
  const QString page = view->textInterface()->text(0, view->textInterface()->characterCount());
  QVERIFY2(page.contains("Утро") && page.contains("Музыка: А") && page.contains("Первая строка утра"), qPrintable(page));
  QVERIFY(view->state().readOnly);
  // Tab must leave the view instead of typing a tab, or TabWalk could not pass it.
  QVERIFY(Form().ViewText->tabChangesFocus());
}

void WindowAccessTest::TrackListAnnouncesTheSelectedTrack() {
  ShowFirstTrack();
  Form().Track->setFocus();
  QTest::keyClick(Form().Track, Qt::Key_Down);  // "02. Вечер"
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Form().Track);
  QVERIFY(list->tableInterface() != nullptr);
  // The list is read as a table: exactly one selected cell, which also has the focus.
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
  // Space on the focused cover opens the cover window as the one modal window.
  QTest::keyClick(Form().ImageAlbum, Qt::Key_Space);
  QCOMPARE(harness_->ModalTitles().size(), std::size_t{1});
  QVERIFY(harness_->ModalTitles()[0].startsWith("Обложка"));
}

void WindowAccessTest::MenusHaveAccessKeysAndKeepTheirCaptions() {
  const QList<QAction*> titles = Form().menuBar()->actions();
  // The top-level titles of the menu bar must each have a key too.
  QCOMPARE(AccessKeyProblems(MenuCaptions(titles), true), QStringList());
  // Every menu of the window: the menu bar's, their submenus and the popup menus.
  QCOMPARE(WindowAccessKeyProblems(&Form()), QStringList());
  QStringList shown;
  for (QAction* title : titles)
    shown << QString(title->text()).remove('&') + ": " + MenuCaptions(title->menu()->actions()).join(", ").remove('&');
  // The captions themselves stay as they were; only the underlined letters are new.
  QCOMPARE(shown.mid(0, 2), QStringList({
      "Файл: Открыть библиотеку..., Недавние библиотеки, Создать библиотеку..., Импорт текстов..., "
      "Экспорт текстов..., Сохранить текст..., Печать..., Сохранить как PDF..., Песенник (PDF), Обновить программу, Настройки, Статистика, Выход",
      "Правка: Новый текст..., Изменить текст..., Удалить текст, Сведения об альбоме..."}));
  QVERIFY(shown.contains("Поиск: Поиск текстов, Поиск фразы"));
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
      {"Подборки", [](TMainForm& form) { form.findChild<ui::SetListsController*>()->OpenListsWindow(); },
       {"Подборки", "Новая...", "Экспорт...", "Импорт...", "Тексты подборки", "Закрыть"}},
      {"Добавить в подборку", [](TMainForm& form) { form.findChild<ui::SetListsController*>()->AddToList(); },
       {"Подборка", "Новая подборка", "Добавить", "Отмена"}},
      {"Песенник", [](TMainForm& form) { form.SongbookAlbum_MenuClick(); },
       {"Формат бумаги", "Размер шрифта", "Каждый текст с новой страницы", "Черным по белому", "Сохранить PDF-файл",
        "Отмена"}},
      {"Сохранить как PDF", [](TMainForm& form) { form.SavePdf_MenuClick(); },
       {"Формат бумаги", "Размер шрифта", "Черным по белому", "Сохранить PDF-файл", "Отмена"}},
      {"Изменение текста", [](TMainForm& form) { form.findChild<ui::EditCommands*>()->ChangeText_MenuClick(); },
       {"Исполнитель", "Альбом", "Название", "Сведения", "Припев", "Текст", "Сохранить", "Отмена"}},
      {"Сведения об альбоме", [](TMainForm& form) { form.findChild<ui::EditCommands*>()->AlbumDetails_MenuClick(); },
       {"Год выпуска", "Описание", "Сохранить", "Отмена"}},
      {"Импорт текстов", [](TMainForm& form) { form.findChild<ui::LibraryCommands*>()->ImportTexts_MenuClick(); }, {}},
      {"Экспорт текстов", [](TMainForm& form) { form.findChild<ui::LibraryCommands*>()->ExportTexts_MenuClick(); }, {}},
  };
  for (const OpenedWindow& window : windows) {
    KeyboardVisit visit;
    QString title;
    // Runs when each window opens modally: records its title and visits it with the keyboard,
    // which also closes it with Esc.
    harness_->SetModalScript([&](QDialog& dialog) {
      title = dialog.windowTitle();
      visit = VisitWithKeyboard(dialog);
    });
    window.Open(Form());
    const QString who = window.Title;
    // Titles are compared by their start only, so a window may add to its title, for example a
    // name.
    QVERIFY2(title.startsWith(who), qPrintable(who + " / " + title));
    QVERIFY2(visit.Unnamed.isEmpty(), qPrintable(who + ": " + visit.Unnamed.join("; ")));
    QVERIFY2(visit.AccessKeyProblems.isEmpty(), qPrintable(who + ": " + visit.AccessKeyProblems.join("; ")));
    // Windows with no expected order (the cover, import and export) must only not get stuck.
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
  // Built directly instead of from the main window; VisitWithKeyboard shows it itself.
  THiddenForm hidden(harness_->State(), harness_->Settings(), harness_->Messages(), &Form());
  KeyboardVisit visit = VisitWithKeyboard(hidden);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.AccessKeyProblems, QStringList());
  QCOMPARE(visit.TabOrder, QStringList({"Скрытые исполнители", "Восстановить", "Закрыть"}));
  QVERIFY(visit.ClosedByEsc);

  NewItemTP item;
  item.NewName = "2.2";
  item.NewInfo = "Исправления";
  // Nothing answers at this address, and the callback does nothing.
  TNewVersionF newVersion(item, "http://127.0.0.1:9/", &Form(), [](const std::string&) {});
  visit = VisitWithKeyboard(newVersion);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.AccessKeyProblems, QStringList());
  QVERIFY2(visit.TabOrder == QStringList({"Веб-сайт программы", "Что нового", "Закрыть"}), qPrintable(visit.TabOrder.join(" | ")));
  QVERIFY(visit.ClosedByEsc);

  TExistsFileForm replace(&Form());
  visit = VisitWithKeyboard(replace);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.AccessKeyProblems, QStringList());
  QCOMPARE(visit.TabOrder, QStringList({"Да", "Нет"}));
  QVERIFY(visit.ClosedByEsc);
  // The window's question is read as its description.
  QCOMPARE(QAccessible::queryAccessibleInterface(&replace)->text(QAccessible::Description),
           QString("Файл уже существует. Заменить?"));

  ui::TImportDefaultsForm defaults(true, true, &Form());
  visit = VisitWithKeyboard(defaults);
  QCOMPARE(visit.Unnamed, QStringList());
  QCOMPARE(visit.AccessKeyProblems, QStringList());
  QCOMPARE(visit.TabOrder, QStringList({"Исполнитель", "Альбом", "ОК", "Отмена"}));
  QVERIFY(visit.ClosedByEsc);

  // The splash window is only checked for names, without a Tab walk or Esc.
  TStartForm splash(0.0, 0);
  QCOMPARE(UnnamedControls(&splash), QStringList());
}

void WindowAccessTest::DialogsAcceptWithEnterOnTheirDefaultButton() {
  // Returns -1 when the dialog does not become active or is still open after Enter, and otherwise
  // its result.
  const auto pressEnter = [](QDialog& dialog) {
    if (!ShowActive(&dialog)) return -1;
    QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Return);
    return dialog.isVisible() ? -1 : dialog.result();
  };
  TExistsFileForm replace(&Form());
  // Enter, with the focus where the window puts it, answers with the default button.
  QCOMPARE(pressEnter(replace), int(TExistsFileForm::AnswerYes));

  int result = -1;
  // The same Enter press is used as the modal script for the album details and the settings: each
  // must close as accepted.
  harness_->SetModalScript([&](QDialog& dialog) { result = pressEnter(dialog); });
  ShowFirstTrack();
  Form().DetailBtClick();
  QCOMPARE(result, int(QDialog::Accepted));
  // Reset, so that a window that never opens cannot pass on the earlier result.
  result = -1;
  Form().Settings_MenuClick();
  QCOMPARE(result, int(QDialog::Accepted));
}

void WindowAccessTest::TablesExposeRowsColumnsAndHeaders() {
  // Gives the column header names, read through the first row's cells, followed by the row count;
  // a table without rows gives an empty list.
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
      // The search runs on its own, so QTRY_VERIFY waits until Searching() is false before the
      // results are collected and the table is read.
      search->FindEd_1->setText("е");
      search->FindBtClick();
      QTRY_VERIFY(!search->Searching());
      search->CollectResults();
      searchHeaders = headers(search->ResultList);
    }
    if (auto* artists = qobject_cast<TListArtistsForm*>(&dialog)) artistHeaders = headers(artists->List);
  });
  Form().FindBtClick();
  // Three headers, then four rows found for "е" in the standard library.
  QCOMPARE(searchHeaders, QStringList({"Исполнитель", "Альбом", "Трек", "4"}));
  Form().ListArBtClick();
  // Three headers, then two artist rows.
  QCOMPARE(artistHeaders, QStringList({"№", "Исполнитель", "Кол-во текстов", "2"}));
}

// The same physical key opens the same menu item in the Russian and in the Latin layout: the
// key marked "D" is "в" (Выход) in both, and "Сохранить как PDF..." no longer shares it.
void WindowAccessTest::AccessKeysWorkInEitherLayout() {
  struct Case {
    const char* Layout;
    Qt::Key TitleKey;
    QString TitleTyped;
    Qt::Key ItemKey;
    QString ItemTyped;
    QString Opens;
  };
  // Each case gives a key code and the text it types, in one layout: first for the menu title
  // (with Alt), then for the item, and the title that the opened window starts with.
  const Case cases[] = {
      {"русская", Qt::Key(0x424), "ф", Qt::Key(0x41D), "н", "Настройки"},
      {"латинская", Qt::Key_A, "a", Qt::Key_Y, "y", "Настройки"},
      {"русская", Qt::Key(0x41F), "п", Qt::Key(0x41F), "п", "Поиск..."},
      {"латинская", Qt::Key_G, "g", Qt::Key_G, "g", "Поиск..."},
  };
  QAction* exit = Form().Exit_Menu;
  QAction* savePdf = Form().SavePdf_Menu;
  QCOMPARE(ui::KeyOf(AccessKey(exit->text())), QChar('d'));
  QVERIFY(ui::KeyOf(AccessKey(savePdf->text())) != QChar('d'));
  for (const Case& row : cases) {
    // Counts the modal windows before the keys, so the one they open shows as one more.
    const std::size_t opened = harness_->ModalTitles().size();
    QTest::sendKeyEvent(QTest::Click, &Form(), row.TitleKey, row.TitleTyped, Qt::AltModifier);
    // QTRY waits until the menu's popup is open, because the next key goes to it.
    QTRY_VERIFY2(QApplication::activePopupWidget() != nullptr, row.Layout);
    QWidget* menu = QApplication::activePopupWidget();
    QTest::sendKeyEvent(QTest::Click, menu, row.ItemKey, row.ItemTyped, Qt::NoModifier);
    QTRY_VERIFY2(harness_->ModalTitles().size() == opened + 1, row.Layout);
    QVERIFY2(harness_->ModalTitles().back().startsWith(row.Opens), qPrintable(harness_->ModalTitles().back()));
    // Waits until the popup has closed, so that the next case's Alt press reaches the main window
    // and not an open menu.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  }

  // Alt with a Latin letter presses a window's Russian access key on the same key.
  QDialog dialog(&Form());
  auto* yes = new QPushButton("&Да", &dialog);
  auto* no = new QPushButton("&Нет", &dialog);
  no->move(0, 40);
  // 1 after Yes is pressed, 2 after No.
  int pressed = 0;
  connect(yes, &QPushButton::clicked, &dialog, [&pressed] { pressed = 1; });
  connect(no, &QPushButton::clicked, &dialog, [&pressed] { pressed = 2; });
  QVERIFY(ShowActive(&dialog));
  QTest::keyClick(dialog.focusWidget(), Qt::Key_L, Qt::AltModifier);  // the key of "д"
  QTRY_COMPARE(pressed, 1);
  QTest::keyClick(dialog.focusWidget(), Qt::Key_Y, Qt::AltModifier);  // the key of "н"
  QTRY_COMPARE(pressed, 2);
}

// A label that shows a changing value is read as shown; what the value is stands in its description.
void WindowAccessTest::ChangingValuesAreReadAsShown() {
  // The name as Qt exposes it to a screen reader.
  const auto readAs = [](QWidget* label) {
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
  };
  ShowFirstTrack();
  Form().Find_Menu->trigger();
  ui::FindBar& bar = *Form().FindBar;
  bar.FindText->setText("строка");
  // The count label fills in only once the search has run, so QTRY waits for it.
  QTRY_VERIFY(!bar.CountLabel->text().isEmpty());
  QVERIFY2(bar.CountLabel->text().contains(" из "), qPrintable(bar.CountLabel->text()));
  QCOMPARE(readAs(bar.CountLabel), bar.CountLabel->text());
  bar.FindText->setText("жжж");
  QTRY_COMPARE(bar.CountLabel->text(), QString("Не найдено"));
  QCOMPARE(readAs(bar.CountLabel), QString("Не найдено"));

  // Zooming in puts a percentage into the zoom label of the status bar.
  Form().ZoomIn_Menu->trigger();
  QVERIFY(Form().StatusZoom->text().contains('%'));
  const QList<QLabel*> statusBar{Form().StatusCount, Form().StatusTrack, Form().StatusZoom};
  for (QLabel* label : statusBar) {
    QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    QCOMPARE(readAs(label), label->text());
    // The description says what the shown value is.
    QVERIFY(!QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description).isEmpty());
  }

  Form().FullScreen_Menu->trigger();
  QLabel* title = Form().FullScreen->TitleLabel;
  QTRY_VERIFY(!title->text().isEmpty());
  QCOMPARE(readAs(title), title->text());
  // Triggered again to leave full screen before the next check.
  Form().FullScreen_Menu->trigger();

  QString statistics;
  harness_->SetModalScript([&](QDialog& dialog) {
    if (auto* update = qobject_cast<TUpdateForm*>(&dialog)) {
      // Clicking the label changes its caption; it is read afterwards, so the name must follow the
      // change.
      update->Label1Click();
      statistics = readAs(update->Label1);
    }
  });
  Form().Update_MenuClick();
  QCOMPARE(statistics, QString("Убрать статистику"));
}

// What acts on a click reads as a button or a link, and a screen reader's press clicks it.
void WindowAccessTest::ClickableLabelsArePressableButtonsAndLinks() {
  struct Pressable {
    QString Who;
    QWidget* Control;
    QAccessible::Role Role;
  };
  QList<Pressable> table;
  QStringList problems;
  // Collects problems instead of failing at once, so one run reports every control. A name must
  // contain a Cyrillic letter or a digit, and the press action must emit clicked exactly once.
  const auto check = [&problems](const Pressable& row) {
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(row.Control);
    QAccessibleActionInterface* actions = readable->actionInterface();
    if (readable->role() != row.Role) problems << row.Who + ": роль " + QString::number(readable->role());
    if (!readable->text(QAccessible::Name).contains(QRegularExpression("[А-Яа-я0-9]"))) problems << row.Who + ": нет имени";
    if (actions == nullptr || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
      problems << row.Who + ": нет нажатия";
      return;
    }
    QSignalSpy clicks(row.Control, SIGNAL(clicked()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // qWaitFor waits up to its default timeout for the click, which may arrive through the event
    // loop.
    if (!QTest::qWaitFor([&clicks] { return clicks.size() == 1; })) problems << row.Who + ": нажатие не щелкает";
  };
  ShowFirstTrack();
  check({"обложка", Form().ImageAlbum, QAccessible::Button});

  // Each window's controls are checked while it is open; their clicks are answered by
  // nothing but the spy (the windows' own handlers are disconnected).
  harness_->SetModalScript([&](QDialog& dialog) {
    QList<Pressable> rows;
    if (auto* settings = qobject_cast<TSettingsForm*>(&dialog)) {
      for (LinkLabel* label : settings->Labels) rows.append({label->Caption(), label, QAccessible::Button});
    } else if (auto* artists = qobject_cast<TListArtistsForm*>(&dialog)) {
      for (LinkLabel* label : artists->LetterLabels) rows.append({label->Caption(), label, QAccessible::Button});
    } else if (auto* about = qobject_cast<TAboutForm*>(&dialog)) {
      for (QWidget* link : {static_cast<QWidget*>(about->GetSite), static_cast<QWidget*>(about->GetMail),
                            static_cast<QWidget*>(about->GetICQ)})
        rows.append({link->accessibleName(), link, QAccessible::Link});
      QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(about->AboutImg);
      // The picture with the program's text must read as static text naming the version and the ©.
      if (picture->role() != QAccessible::StaticText || !picture->text(QAccessible::Name).contains("2.1") ||
          !picture->text(QAccessible::Name).contains("©"))
        problems << "текст окна \"О программе\": " + picture->text(QAccessible::Name);
    } else if (auto* update = qobject_cast<TUpdateForm*>(&dialog)) {
      rows.append({"статистика", update->Label1, QAccessible::Link});
    }
    for (const Pressable& row : rows) {
      // The spy in check connects after this, so it still counts the click.
      row.Control->disconnect(SIGNAL(clicked()));
      check(row);
    }
    table << rows;
  });
  Form().Settings_MenuClick();
  Form().ListArBtClick();
  Form().About_MenuClick();
  Form().Update_MenuClick();
  QCOMPARE(problems, QStringList());
  // Guards against windows that never open: with no rows, problems would stay empty and the test
  // would pass.
  QVERIFY(table.size() > 7 + 20 + 3);
}

// A window opens with the focus where the user starts: the search window in the query box of
// the tab shown, the artist box of the main window with its name selected, so that typing
// replaces it.
void WindowAccessTest::WindowsOpenWithTheFocusWhereTheUserStarts() {
  // From the start, the focus is in the artist box with its whole name selected, so typing
  // replaces it.
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Artist));
  QVERIFY(!Form().Artist->currentText().isEmpty());
  QCOMPARE(Form().Artist->lineEdit()->selectedText(), Form().Artist->currentText());

  for (int tab : {0, 1}) {
    QWidget* focused = nullptr;
    QWidget* query = nullptr;
    harness_->SetModalScript([&](QDialog& dialog) {
      auto* search = qobject_cast<TSearchForm*>(&dialog);
      // Other dialogs are ignored; query then stays null and the check below fails.
      if (search == nullptr || !ShowActive(search)) return;
      query = tab == 0 ? static_cast<QWidget*>(search->FindEd_1) : static_cast<QWidget*>(search->FindEd_2);
      focused = QApplication::focusWidget();
      // Closing the window lets FindBtClick return.
      dialog.close();
    });
    // Asks the search window to open on this tab.
    harness_->State().SearchTabRequest = tab;
    Form().FindBtClick();
    QVERIFY(query != nullptr);
    QCOMPARE(focused, query);
  }
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::WindowAccessTest)
#include "window_access_test.moc"
