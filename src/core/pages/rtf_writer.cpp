/*
 * Writes a track as an RTF document: a header with a font table and a four-entry colour table,
 * then one paragraph per non-marker line. A single ParagraphStyle is carried through the lines.
 * Each marker changes it, and later paragraphs take its bold, italic, size and colour, so the
 * order of the markers decides the styling.
 */
#include "core/pages/rtf_writer.h"

#include <algorithm>
#include <cstdint>

namespace zelvo {
namespace {

// Colour table indexes; 0 is the reader's default colour.
enum ColourIndex : int { kDefaultColour = 0, kNameColour = 1, kInfoColour = 2, kTextColour = 3, kRefrainColour = 4 };

struct ParagraphStyle {
  bool Bold = false;
  bool Italic = false;
  std::int64_t Size = 0;  // points
  int Colour = kDefaultColour;
};

// Applies a marker line to the style; false when the line is not a marker.
bool ApplyMarker(std::string_view line, ParagraphStyle& style) {
  if (line == "[title]") {
    style.Bold = true;
    style.Colour = kNameColour;
  } else if (line == "[/title]") {
    style.Bold = false;
    style.Colour = kTextColour;
  } else if (line == "[info]") {
    style.Italic = true;
    // Information lines are one point smaller, like the S - 1 of the page; "[/info]" adds the
    // point back.
    style.Size -= 1;
    style.Colour = kInfoColour;
  } else if (line == "[/info]") {
    style.Italic = false;
    style.Size += 1;
    style.Colour = kTextColour;
  } else if (line == "[pr]") {
    style.Italic = true;
    style.Colour = kRefrainColour;
  } else if (line == "[/pr]") {
    style.Italic = false;
    style.Colour = kTextColour;
  } else {
    return false;
  }
  return true;
}

// `text` in RTF: "\", "{" and "}" escaped, other bytes outside printable ASCII as \'xx
// (windows-1251 through \ansicpg1251), tabs as \tab.
std::string EscapeRtf(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\t') {
      escaped += "\\tab ";
    } else if (byte >= 0x80 || byte < 0x20) {
      escaped += "\\'";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// RTF sizes are in half points; e.g. 12 points gives \fs24, and 0 or a negative size becomes 1
// point, \fs2.
std::int64_t HalfPoints(std::int64_t points) { return std::clamp<std::int64_t>(points, 1, 16383) * 2; }

std::string ColourEntry(TColor color) {
  return "\\red" + std::to_string(RedOf(color)) + "\\green" + std::to_string(GreenOf(color)) + "\\blue" +
         std::to_string(BlueOf(color)) + ";";
}

std::string Header(const FontTP& font) {
  // \deff0 makes font 0, the only font in the table, the default; \ansicpg1251 tells readers how
  // to decode the \'xx bytes.
  std::string header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\r\n";
  header += "{\\fonttbl{\\f0\\fnil\\fcharset204 " + EscapeRtf(font.FontName) + ";}}\r\n";
  // This order fixes ColourIndex 1 to 4; the leading ";" is the empty entry 0, the reader's
  // default colour.
  header += "{\\colortbl ;" + ColourEntry(font.ColorName) + ColourEntry(font.ColorInfo) +
            ColourEntry(font.ColorText) + ColourEntry(font.ColorRefrain) + "}\r\n";
  return header;
}

std::string Paragraph(std::string_view line, const ParagraphStyle& style) {
  std::string paragraph = "\\pard\\plain\\f0\\fs" + std::to_string(HalfPoints(style.Size));
  if (style.Bold) paragraph += "\\b";
  if (style.Italic) paragraph += "\\i";
  paragraph += "\\cf" + std::to_string(style.Colour) + " " + EscapeRtf(line) + "\\par\r\n";
  return paragraph;
}

}  // namespace

std::string BuildTrackRtf(const Lines& trackLines, const FontTP& font) {
  std::string rtf = Header(font);
  ParagraphStyle style;
  style.Size = font.FontSize;
  for (const std::string& line : trackLines) {
    if (!ApplyMarker(line, style)) rtf += Paragraph(line, style);
  }
  rtf += "}\r\n";
  return rtf;
}

}  // namespace zelvo
