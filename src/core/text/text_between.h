#pragma once
// Taking a tagged part out of a text: the command line's -updatefile[path], the sections of
// the version file, the parts of a news line.
#include <string>
#include <string_view>

namespace zelvo {

// The text between the first `open` and the first `close` marker (both looked for from the
// start); empty when that span is not positive, for instance without a closing marker.
std::string TextBetween(std::string_view text, std::string_view open, std::string_view close);

}  // namespace zelvo
