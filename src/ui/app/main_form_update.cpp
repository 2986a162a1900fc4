// The main window's part in updates: opening the update window, and the catalogue built
// anew after an update changed the library.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/app/app_state.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "core/library/catalogue/library_open.h"
#include "platform/system/command_line.h"
#include "ui/app/elided_label.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/search/library_readers.h"
#include "ui/text/qt_cp1251.h"
#include "ui/update/update_form.h"

namespace zelvo {
namespace {

// Selects the item equal to the text without regard to case; none when there is none.
void SelectEqual(QComboBox& box, const QString& text) {
  box.setCurrentIndex(box.findText(text, Qt::MatchFixedString));
  box.lineEdit()->setCursorPosition(0);
}

}  // namespace

void TMainForm::Update_MenuClick() {
  UpdateFormSetup setup;
  setup.State = &state_;
  setup.Messages = setup_.Messages;
  if (const CommandLine* commands = setup_.Commands) {
    setup.Options = {commands->HasSwitch(kSwitchAllUpdate), commands->HasSwitch(kSwitchAllVersionUpdate)};
    if (commands->HasSwitch(kSwitchUpdateFile)) {
      setup.CommandLineFile = QString::fromStdString(UpdateFileFromCommandLine(*commands));
    }
  }
  setup.CurrentSelection = [this] { return std::pair(ArtistText(), AlbumText()); };
  setup.ReloadLibrary = [this](const QString& artist, const QString& album) { ReloadAfterUpdate(artist, album); };
  libraryReaders_->AroundChange([&] {
    TUpdateForm form(setup, this);
    RunModal(form);
  });
}

void TMainForm::ReloadAfterUpdate(const QString& artist, const QString& album) {
  Artist->clear();
  Album->clear();
  Track->clear();
  state_.ArtistChain = BuildArtistCatalogue(state_.PakFile, state_.HiddenArtists);
  if (const std::optional<std::string> texts = LoadLibraryTotals(state_.PakFile, state_)) {
    StatusCount->setText(FromCp1251(*texts));
  }
  ShowNoCover();
  FillArtistBox();
  SelectEqual(*Artist, artist);
  FillAlbumBox();
  SelectEqual(*Album, album);
  FillTrackList();
  ShowLibraryPage();
  StatusTrack->SetValue({});  // the welcome page shows no track
}

}  // namespace zelvo
