#pragma once
// The hidden artists: a sorted list in which several names can be selected and brought
// back into the library view. The window's result is Accepted once at least one artist
// was restored, however it is closed, and Rejected otherwise.
#include <QDialog>
#include <string>
#include <vector>

class QListView;
class QPushButton;
class QStringListModel;

namespace zelvo {

struct AppState;
class MessageDialog;
class SettingsStore;
class SortedTextList;

// Writes the hidden list at once (a crash must not forget a change of it); a failure is
// shown to the user.
void SaveHiddenList(const SortedTextList& hiddenArtists, SettingsStore& settings, MessageDialog& messages);

class THiddenForm : public QDialog {
  Q_OBJECT
 public:
  // Each restore changes state.HiddenArtists and saves the list in `settings` at once; a
  // failed save is reported through `messages`.
  THiddenForm(AppState& state, SettingsStore& settings, MessageDialog& messages, QWidget* owner);

  QListView* RemovedList = nullptr;
  QStringListModel* RemovedItems = nullptr;
  QPushButton* Button1 = nullptr;  // "Восстановить"
  QPushButton* Button2 = nullptr;  // "Закрыть"

  void Button1Click();
  bool Restored() const { return restored_; }

  // The close box, Escape and "Закрыть" all end here.
  void reject() override;

 private:
  AppState& state_;
  SettingsStore& settings_;
  MessageDialog& messages_;
  std::vector<std::string> names_;  // the rows of RemovedList, windows-1251
  bool restored_ = false;
};

}  // namespace zelvo
