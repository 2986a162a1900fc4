#include "ui/access/keyboard_layouts.h"

#include <QString>

namespace zelvo::ui {
namespace {

// Each Russian letter of the ЙЦУКЕН layout followed by what its key types in the QWERTY one.
const QString& KeyPairs() {
  static const QString pairs = QStringLiteral(
      "йqцwуeкrеtнyгuшiщoзpх[ъ]"
      "фaыsвdаfпgрhоjлkдlж;э'"
      "яzчxсcмvиbтnьmб,ю.ё`");
  return pairs;
}

}  // namespace

QChar KeyOf(QChar character) {
  const QChar lower = character.toLower();
  const QString& pairs = KeyPairs();
  for (qsizetype at = 0; at < pairs.size(); at += 2) {
    if (pairs[at] == lower || pairs[at + 1] == lower) return pairs[at + 1];
  }
  return {};
}

QChar RussianLetterOnKey(QChar latin) {
  const QChar lower = latin.toLower();
  const QString& pairs = KeyPairs();
  for (qsizetype at = 1; at < pairs.size(); at += 2) {
    if (pairs[at] == lower) return pairs[at - 1];
  }
  return {};
}

}  // namespace zelvo::ui
