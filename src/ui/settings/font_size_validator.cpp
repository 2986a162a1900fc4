#include "ui/settings/font_size_validator.h"

#include "core/pages/font_size.h"

namespace zelvo {

FontSizeValidator::FontSizeValidator(std::function<void()> refused, QObject* parent)
    : QValidator(parent), refused_(std::move(refused)) {}

QValidator::State FontSizeValidator::validate(QString& text, int&) const {
  // Digits are ASCII: a text with other characters fails the check below in any case.
  if (ParseFontSizeText(text.toStdString())) return Acceptable;
  if (refused_) refused_();
  return Invalid;
}

}  // namespace zelvo
