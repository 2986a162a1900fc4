#pragma once
// The fonts of the program's windows. The fixed layout of the windows was drawn for a small
// 8-point interface font; these are the faces from the fonts the program depends on whose
// widths fit it, so that the names and titles the layout promises to show whole fit.
#include <QFont>

namespace zelvo::ui {

// Every window's font: captions, buttons, lists, menus.
QFont InterfaceFont();
// The information values beside the cover, which must hold a name of 30 characters and an
// ellipsis in the room left by their captions: the narrow face of the same family.
QFont InformationValueFont();

// Makes InterfaceFont the application's font; every window created afterwards uses it.
void UseInterfaceFont();

}  // namespace zelvo::ui
