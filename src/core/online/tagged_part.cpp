#include "core/online/tagged_part.h"

#include "core/text/text_between.h"

namespace zelvo {

// The generic helper takes a missing opening tag as standing at the start of the text,
// which would turn an error page's stray closing tag into a version.
std::string TaggedPart(std::string_view text, std::string_view open, std::string_view close) {
  if (text.find(open) == std::string_view::npos) return {};
  return TextBetween(text, open, close);
}

}  // namespace zelvo
