#pragma once
// The Russian and the Latin keyboard layouts side by side: which letters share a key.
#include <QChar>

namespace zelvo::ui {

// The key that types `character` in either layout, named by what it types in the Latin layout
// in lower case: 'd' for "в", "В", "d" and "D". A null QChar for a character that neither
// layout types on a letter key.
QChar KeyOf(QChar character);

// The Russian letter (lower case) on the key that types `latin` in the Latin layout; a null
// QChar when that key types no Russian letter.
QChar RussianLetterOnKey(QChar latin);

}  // namespace zelvo::ui
