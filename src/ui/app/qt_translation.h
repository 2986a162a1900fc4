#pragma once
// Qt's own texts (the buttons and labels of the system file dialog, the message boxes'
// standard buttons, the edit menus of text fields) in Russian, like the rest of the program.
class QCoreApplication;

namespace zelvo::ui {

// Loads Qt's Russian translation from Qt's translations folder into the application.
// False when it is not installed; Qt's texts then stay in English.
bool InstallQtTranslation(QCoreApplication& application);

}  // namespace zelvo::ui
