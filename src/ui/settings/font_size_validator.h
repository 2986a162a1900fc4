#pragma once
// The size box's rule, however the text arrives (typed, pasted or dropped): digits only,
// and no number above the largest size the program draws. A change that breaks the rule
// is refused, the box keeps its text and the system beeps.
#include <QValidator>
#include <functional>

namespace zelvo {

class FontSizeValidator : public QValidator {
  Q_OBJECT
 public:
  // `refused` runs for every refused change (the beep).
  FontSizeValidator(std::function<void()> refused, QObject* parent);

  State validate(QString& text, int& position) const override;

 private:
  std::function<void()> refused_;
};

}  // namespace zelvo
