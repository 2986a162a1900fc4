#pragma once
// Saving the text in view: propose a name, ask for the file, ask before replacing one,
// and write the format that the chosen name's extension asks for.
#include "core/app/app_state.h"
#include "core/pages/save_text.h"
#include "ui/pages/save/save_dialogs.h"

namespace zelvo {

enum class SaveOutcome { Cancelled, Written, NotWritten };

// The texts of the save dialog.
FileDialogRequest SaveTextDialogRequest();

// The whole save (the main window's SaveFileBtClick), for the save button, the menu item
// and the double clicks. Every case that writes nothing after a file was chosen is told
// to the user through `dialogs`, except a refused replacement.
SaveOutcome SaveTextAction(const AppState& state, const SaveSelection& selection, SaveDialogs& dialogs);

}  // namespace zelvo
