/*
 * Generates deterministic verse in windows-1251. A fixed word list is converted once, and each
 * line of 5 to 8 random words is capitalised and given an ending. RussianVerseText seeds a
 * Mersenne Twister from the text number, so the same number always yields the same text. It writes
 * the header, draws a four-line refrain, then appends stanzas until the text passes 2450 bytes.
 */
#include "bench/russian_verse.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "core/text/cp1251.h"

namespace zelvo::bench {
namespace {

// Words of everyday verse, ё included, in UTF-8; converted once.
constexpr std::array<std::string_view, 96> kWordsUtf8 = {
    "ветер", "снег", "ночь", "река", "берег", "песня", "сердце", "дорога", "звезда", "небо", "поле", "лес",
    "осень", "зима", "весна", "лето", "утро", "вечер", "окно", "свет", "тень", "сон", "память", "слово",
    "море", "волна", "город", "улица", "дождь", "туман", "заря", "огонь", "луна", "солнце", "птица", "крыло",
    "ёлка", "мёд", "берёза", "тёмный", "зелёный", "далёкий", "идёт", "поёт", "ждёт", "зовёт", "плывёт", "живёт",
    "тихо", "снова", "вновь", "опять", "всегда", "никогда", "где-то", "здесь", "там", "над", "под", "за",
    "мой", "твой", "наш", "родной", "милый", "белый", "синий", "ясный", "старый", "новый", "долгий", "последний",
    "помню", "знаю", "верю", "люблю", "жду", "зову", "иду", "пою", "молчу", "горит", "летит", "звучит",
    "и", "в", "на", "с", "не", "как", "но", "что", "мне", "тебе", "нам", "всё"};

// Converted on the first call only, since a function-local static is initialised once, even across
// threads.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> converted;
    for (const std::string_view word : kWordsUtf8) converted.push_back(Utf8ToCp1251(word));
    return converted;
  }();
  return words;
}

// А-Я from а-я, ё to Ё, in windows-1251.
void Capitalise(std::string& line) {
  // Needs a non-empty line. Line always passes one of at least five words.
  auto& first = reinterpret_cast<unsigned char&>(line[0]);
  // Lower-case letters at or above 0xE0 move down by 0x20, e.g. 0xE0 becomes 0xC0. Bytes below
  // 0xE0, such as ASCII, are left unchanged.
  if (first >= 0xE0) first = static_cast<unsigned char>(first - 0x20);
  if (first == 0xB8) first = 0xA8;
}

std::string Line(std::mt19937& random) {
  static constexpr std::array<std::string_view, 6> kEndings = {",", ",", ".", "!", "...", " \x97"};  // — in cp1251
  const auto& words = Words();
  std::string line;
  // Between 5 and 8 words, since random() % 4 is 0 to 3.
  const int count = 5 + static_cast<int>(random() % 4);
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ' ';
    line += words[random() % words.size()];
  }
  Capitalise(line);
  // A comma takes two of the six slots, so one line in three ends with a comma. Every line ends in
  // CRLF.
  return line + std::string(kEndings[random() % kEndings.size()]) + "\r\n";
}

}  // namespace

std::string RussianVerseText(const std::string& title, int number) {
  // The product wraps modulo 2^32 in unsigned arithmetic, so any int number gives a valid seed.
  std::mt19937 random(static_cast<std::uint32_t>(number) * 2654435761u + 17u);
  // The author and composer numbers cycle with the text number, through 97 and 89 values.
  std::string text = "[title]\r\n" + title + "\r\n[/title]\r\n[info]\r\n" + Utf8ToCp1251("Слова: автор ") +
                     std::to_string(number % 97) + "\r\n" + Utf8ToCp1251("Музыка: композитор ") +
                     std::to_string(number % 89) + "\r\n[/info]\r\n\r\n";
  // The refrain is drawn before the stanzas, from the first random values, and the same text is
  // repeated each time.
  std::string refrain = "[pr]\r\n";
  for (int i = 0; i < 4; ++i) refrain += Line(random);
  refrain += "[/pr]\r\n";
  // Stanzas of four lines with the refrain after every second, up to about 2.6 KB.
  for (int stanza = 0; text.size() < 2450; ++stanza) {
    for (int i = 0; i < 4; ++i) text += Line(random);
    text += "\r\n";
    if (stanza % 2 == 1) text += refrain + "\r\n";
  }
  return text;
}

}  // namespace zelvo::bench
