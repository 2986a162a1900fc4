// The windows that change the library view or the settings: the settings window and the
// artist list, both reaching the main window through MainWindowLink.
#include <QComboBox>
#include <QLabel>
#include <QSystemTrayIcon>

#include "core/app/app_state.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/settings/settings_form.h"
#include "ui/text/qt_cp1251.h"
#include "ui/windows/list_artists_form.h"
#include "ui/windows/main_window_link.h"

namespace zelvo {

class MainFormLink final : public MainWindowLink {
 public:
  explicit MainFormLink(TMainForm& form) : form_(form) {}

  QComboBox& ArtistBox() override { return *form_.Artist; }
  QComboBox& AlbumBox() override { return *form_.Album; }
  void ClearTextPane() override { form_.ClearTextPane(); }
  void ShowNoCover() override { form_.ShowNoCover(); }
  void FillArtistBox() override { form_.FillArtistBox(); }
  void FillAlbumBox() override { form_.FillAlbumBox(); }
  void FillTrackList() override { form_.FillTrackList(); }
  void ClearShownTrack() override { form_.StatusTrack->clear(); }
  void ShowTrack() override {
    // A separator line of the list leaves the view empty: there is no track to show again.
    if (form_.Track->IsSeparatorRow(form_.Track->currentRow())) return;
    form_.ShowTrack();
  }
  bool ShowArtistPage() override { return form_.ShowArtistPage(); }
  void ShowLibraryPage() override { form_.ShowLibraryPage(); }

  void ApplyTraySetting() override {
    // Hidden in the tray, the window keeps its icon; it follows the setting when restored.
    if (!form_.InTray()) form_.TrayIcon->setVisible(form_.state_.ProgramInfo.IconTray && form_.setup_.TrayAvailable);
  }

  void ApplyTextViewDefaults() override {
    const FontTP& font = form_.state_.FontInfo;
    form_.ViewText->SetDefaultFontName(FromCp1251(font.FontName));
    form_.ViewText->SetDefaultFontSize(font.FontSize);
    form_.ViewText->SetDefaultTextColor(ToQColor(font.ColorText));
  }

  void SaveSettings() override { form_.StoreSettings(); }

 private:
  TMainForm& form_;
};

void TMainForm::Settings_MenuClick() {
  MainFormLink link(*this);
  SettingsFormSetup setup;
  setup.State = &state_;
  setup.MainWindow = &link;
  setup.Messages = setup_.Messages;
  TSettingsForm settings(setup, this);
  RunModal(settings);
}

void TMainForm::ListArBtClick() {
  MainFormLink link(*this);
  ListArtistsSetup setup;
  setup.State = &state_;
  setup.Settings = setup_.Settings;
  setup.Messages = setup_.Messages;
  setup.MainWindow = &link;
  TListArtistsForm artists(setup, this);
  RunModal(artists);
}

}  // namespace zelvo
