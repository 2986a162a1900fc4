#pragma once
// A message box as the program's own windows are: its button says "ОК" in Russian letters
// as the settings window's does (Qt's translation keeps the Latin "OK"), and the box is wide
// enough for its caption in the title bar.
class QMessageBox;

namespace zelvo::ui {

void DressMessageBox(QMessageBox& box);

}  // namespace zelvo::ui
