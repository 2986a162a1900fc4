#pragma once
// The tagged parts of the web site's files ("[Version]2.2[/Version]").
#include <string>
#include <string_view>

namespace zelvo {

// The exact text between the first `open` tag and the first `close` tag; empty when `open`
// is missing, however the text goes on, or when the first `close` does not follow it.
std::string TaggedPart(std::string_view text, std::string_view open, std::string_view close);

}  // namespace zelvo
