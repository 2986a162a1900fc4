/*
 * Reads PDFs back through external command-line readers. Each function builds a shell command with
 * the path single-quoted, Capture runs it through popen and collects its standard output, and
 * small parsers turn that text into the header's structs. ReadPdfOutline runs a Python script
 * found under ZELVO_SOURCE_DIR. A reader that cannot start or exits nonzero makes the call throw.
 */
#include "support/pdf_reader.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace zelvo::test {
namespace {

// Each inner quote becomes '\'' (close the quote, add an escaped quote, reopen), so it's becomes
// 'it'\''s' and the shell sees one word with no expansion.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The standard output of a shell command; throws when it fails.
std::string Capture(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  // Reads until fread returns 0. The output is appended by count, so zero bytes in it are kept.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  // pclose gives the command's wait status, so any nonzero exit throws, even after the output has
  // been read.
  if (::pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return out;
}

std::string ValueOf(const std::string& info, const std::string& key) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that begin with the key and a colon match, so "Page size" is never taken from
    // another line. "Pages:          3" yields "3" once the spaces after the colon are skipped. A
    // missing key yields "".
    if (line.rfind(key + ":", 0) != 0) continue;
    const size_t start = line.find_first_not_of(' ', key.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

std::string SourceDir() {
  const char* source = std::getenv("ZELVO_SOURCE_DIR");
  if (!source) throw std::runtime_error("ZELVO_SOURCE_DIR is not set");
  return source;
}

}  // namespace

PdfInfo ReadPdfInfo(const std::filesystem::path& file) {
  const std::string info = Capture("pdfinfo " + Quoted(file.string()));
  // A missing or unreadable "Pages" line gives 0, because atoi of an empty string is 0.
  return {std::atoi(ValueOf(info, "Pages").c_str()), ValueOf(info, "Page size"), ValueOf(info, "Title")};
}

std::string PdfPageText(const std::filesystem::path& file, int page) {
  const std::string p = std::to_string(page);
  // The same page for -f and -l limits the extraction to that one page, and "-" sends the text to
  // standard output.
  return Capture("pdftotext -layout -enc UTF-8 -f " + p + " -l " + p + " " + Quoted(file.string()) + " -");
}

std::vector<PdfFont> ReadPdfFonts(const std::filesystem::path& file) {
  std::istringstream lines(Capture("pdffonts " + Quoted(file.string())));
  std::vector<PdfFont> fonts;
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the rule under them
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    // name type... encoding emb sub uni object-id generation: the flags stand fifth to third from the end.
    if (parts.size() < 6) continue;
    const size_t n = parts.size();
    fonts.push_back({parts[0], parts[n - 5] == "yes", parts[n - 3] == "yes"});
  }
  return fonts;
}

std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& file) {
  // Group 1 is xMin, 2 is yMin and 3 is yMax; xMax is matched but not kept. Each line is searched
  // for one word.
  static const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">(.*)</word>)re");
  std::istringstream lines(Capture("pdftotext -bbox -enc UTF-8 " + Quoted(file.string()) + " -"));
  std::vector<PdfWord> words;
  int page = 0;
  for (std::string line; std::getline(lines, line);) {
    // Each page element raises the counter, so words get 1-based page numbers.
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch match;
    if (!std::regex_search(line, match, word)) continue;
    std::string text = match[4];
    // "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" rather than "<".
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), character);
    words.push_back({page, std::stod(match[2]), std::stod(match[3]), std::stod(match[1]), text});
  }
  return words;
}

std::vector<std::string> ReadPdfOutline(const std::filesystem::path& file) {
  // SourceDir throws when ZELVO_SOURCE_DIR is unset, before any command runs.
  const std::string script = SourceDir() + "/tests/support/pdf_outline.py";
  // Debian's own Python, which has python3-pypdf, whatever else comes first in PATH.
  std::istringstream lines(Capture("/usr/bin/python3 " + Quoted(script) + " " + Quoted(file.string())));
  std::vector<std::string> outline;
  for (std::string line; std::getline(lines, line);) outline.push_back(line);
  return outline;
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A line holding only blanks, such as a bare form feed, is skipped; the rest is trimmed at
    // both ends.
    const size_t begin = line.find_first_not_of(" \t\f\r");
    if (begin == std::string::npos) continue;
    out.push_back(line.substr(begin, line.find_last_not_of(" \t\f\r") - begin + 1));
  }
  return out;
}

}  // namespace zelvo::test
