/*
 * Turns a track's text into role-tagged lines for a printed page. PrintLines emits the title, the
 * info lines and a gap, then walks the body, switching between verse and refrain at the marker
 * lines and turning empty lines into gaps. Every printed text passes through WithoutMarkup.
 * Trailing gaps are trimmed before MarkStanzaEnds flags the last body line of each run.
 */
#include "core/songbook/print_lines.h"

#include <array>
#include <utility>

namespace zelvo::songbook {
namespace {

// A marker counts only as a whole body line equal to it, so " [pr]" or "[PR]" prints as a verse.
constexpr std::string_view kRefrainOpen = "[pr]";
constexpr std::string_view kRefrainClose = "[/pr]";

struct Reference {
  std::string_view Name;
  char Character;
};
// Non-breaking space is 0xA0 in windows-1251.
constexpr std::array<Reference, 6> kReferences{{{"&amp;", '&'},
                                                {"&lt;", '<'},
                                                {"&gt;", '>'},
                                                {"&quot;", '"'},
                                                {"&#39;", '\''},
                                                {"&nbsp;", '\xA0'}}};

// Marks the last line of every run of verse and refrain lines.
void MarkStanzaEnds(std::vector<PrintLine>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // For example, roles Verse, Verse, Gap, Refrain give flags false, true, false, true; titles,
    // info lines and gaps are always false.
    const bool lastOfRun = i + 1 == lines.size() || !IsBodyLine(lines[i + 1].Role);
    lines[i].EndsStanza = IsBodyLine(lines[i].Role) && lastOfRun;
  }
}

}  // namespace

bool IsBodyLine(LineRole role) { return role == LineRole::Verse || role == LineRole::Refrain; }

std::string WithoutMarkup(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    // A tag runs to the first '>' after it, so "a < b > c" prints "a  c".
    if (line[i] == '<') {
      const size_t close = line.find('>', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if (line[i] == '&') {
      bool replaced = false;
      // The first reference that matches in table order wins; an unknown one such as "&copy;"
      // stays literal.
      for (const Reference& ref : kReferences) {
        if (line.substr(i).starts_with(ref.Name)) {
          out += ref.Character;
          i += ref.Name.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out += line[i++];
  }
  return out;
}

std::vector<PrintLine> PrintLines(const TrackText& track, std::string_view fallbackTitle) {
  std::vector<PrintLine> lines;
  std::string title = WithoutMarkup(track.Title);
  // The fallback also applies when the title is markup only, e.g. "<b></b>".
  lines.push_back({LineRole::Title, title.empty() ? std::string(fallbackTitle) : std::move(title), false});
  for (const std::string& info : track.Info) lines.push_back({LineRole::Info, WithoutMarkup(info), false});
  // This gap is always added, and the trailing trim removes it again when the body adds no line.
  lines.push_back({LineRole::Gap, {}, false});
  bool refrain = false;
  for (const std::string& body : track.Body) {
    if (body == kRefrainOpen || body == kRefrainClose) {
      // A close marker without an open one simply keeps verse, and a second open changes nothing.
      refrain = body == kRefrainOpen;
      continue;
    }
    if (body.empty()) {
      lines.push_back({LineRole::Gap, {}, false});
      continue;
    }
    lines.push_back({refrain ? LineRole::Refrain : LineRole::Verse, WithoutMarkup(body), false});
  }
  while (!lines.empty() && lines.back().Role == LineRole::Gap) lines.pop_back();
  MarkStanzaEnds(lines);
  return lines;
}

}  // namespace zelvo::songbook
