// The main window's part in the commands on libraries and texts: they live in their own
// folders and reach the window through the callbacks given here.
#include "ui/app/main_form.h"
#include "ui/library/library_commands.h"

namespace zelvo {

void TMainForm::CreateLibraryMenus(QMenu* fileMenu) {
  ui::LibraryCommandsSetup library;
  library.State = &state_;
  library.Settings = setup_.Settings;
  library.Messages = setup_.Messages;
  library.Owner = this;
  library.RunModal = [this](QDialog& dialog) { RunModal(dialog); };
  library.LibraryChanged = [this] { RunReadingLibrary([this] { ReloadAfterUpdate({}, {}); }); };
  new ui::LibraryCommands(std::move(library), fileMenu);
}

}  // namespace zelvo
