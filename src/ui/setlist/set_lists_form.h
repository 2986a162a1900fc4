#pragma once
// The window "Подборки": the user's set lists on the left, the texts of the chosen one on
// the right with their artist and album. Lists are made, renamed, removed, exported,
// imported and printed as a songbook; texts are moved with Alt+Up and Alt+Down or by
// dragging, removed with Del, and opened with Enter or a double click, which closes the
// window and shows the text in the main window.
#include <QDialog>
#include <optional>
#include <string>

#include "core/setlist/set_list_store.h"
#include "ui/setlist/set_lists_host.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace zelvo::ui {

class SetListTextsModel;

// The text to open: which list and which of its texts.
struct SetListPlace {
  std::string ListName;  // windows-1251
  std::size_t Text = 0;
};

class TSetListsForm : public QDialog {
  Q_OBJECT

 public:
  // `chosen` (windows-1251): the list to show first; empty: the first one.
  TSetListsForm(setlist::SetListStore& store, SetListsHost host, const std::string& chosen, QWidget* parent = nullptr);

  // The text chosen to be opened when the window closed by Enter or a double click.
  const std::optional<SetListPlace>& Opened() const { return opened_; }

  QListWidget* Lists = nullptr;
  QTableView* Texts = nullptr;
  QLabel* Problems = nullptr;  // why the chosen list cannot be changed, when it cannot
  QPushButton* NewBt = nullptr;
  QPushButton* RenameBt = nullptr;
  QPushButton* DeleteBt = nullptr;
  QPushButton* ExportBt = nullptr;
  QPushButton* ImportBt = nullptr;
  QPushButton* SongbookBt = nullptr;
  QPushButton* OpenBt = nullptr;
  QPushButton* UpBt = nullptr;
  QPushButton* DownBt = nullptr;
  QPushButton* RemoveBt = nullptr;
  QPushButton* CloseBt = nullptr;

  void NewList();
  void RenameList();
  void DeleteList();
  void ExportList();
  void ImportList();
  void PrintList();
  void OpenText();
  void MoveText(int from, int to);
  void RemoveText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void FillLists(const std::string& chosen);
  void ShowChosenList();
  void UpdateButtons();
  std::optional<std::size_t> ChosenList() const;
  int ChosenText() const;
  void SelectText(int row);
  // Writes the chosen list changed; tells the user when the store refused.
  bool Replace(setlist::SetList list);
  void Tell(const std::optional<setlist::StoreFailure>& failure);
  std::optional<std::string> AskNewName(const QString& title, const QString& proposed);

  setlist::SetListStore& store_;
  SetListsHost host_;
  SetListTextsModel* model_ = nullptr;
  std::optional<SetListPlace> opened_;
};

}  // namespace zelvo::ui
