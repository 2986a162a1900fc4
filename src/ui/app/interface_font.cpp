#include "ui/app/interface_font.h"

#include <QApplication>

namespace zelvo::ui {

namespace {

constexpr int kPointSize = 8;

QFont FontOf(const char* family) {
  QFont font(QString::fromLatin1(family), kPointSize);
  font.setStyleHint(QFont::SansSerif);  // the desktop's sans face when this one is missing
  return font;
}

}  // namespace

QFont InterfaceFont() { return FontOf("Liberation Sans"); }

QFont InformationValueFont() { return FontOf("Liberation Sans Narrow"); }

void UseInterfaceFont() { QApplication::setFont(InterfaceFont()); }

}  // namespace zelvo::ui
