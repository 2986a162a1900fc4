#pragma once
// Fixed texts and the built-in defaults of the settings that may be changed.
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kVersionText = "2.1";
inline constexpr std::string_view kMutexName = "Zelvo v2.1";
inline constexpr std::string_view kProductKey = "Software\\Vantrel\\Zelvo v2.1";
inline constexpr std::string_view kDataFileName = "zelvo.dat";
inline constexpr std::string_view kTempSubFolder = "Zelvo_v2.1";
inline constexpr std::string_view kTempImageName = "zelvo_2.1.jpg";
inline constexpr std::string_view kVersionFilePath = "/new_version.txt";
inline constexpr std::string_view kNewsFilePath = "/news.txt";
inline constexpr std::string_view kDefFontName = "Arial";
inline constexpr int kDefFontSize = 10;

// Application title (UTF-8: it is shown, never stored): "Зельво v2.1".
inline constexpr std::string_view kApplicationTitleUtf8 = "\xD0\x97\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xB2\xD0\xBE v2.1";

// Built-in defaults of two settings (stored under the product key as "WebSite" and
// "TextKey"): the program's web site, base of every online address and of the pages'
// generator line; and the key that scrambles the library's track texts.
inline constexpr std::string_view kDefaultWebSite = "http://www.zelvo.example";
// Only letters that shift none of the usual typographic characters of windows-1251 (dashes,
// quotes, guillemets, NBSP, Ё, №, the ellipsis, the bullet) onto CR, LF or zero, so every
// ordinary Russian text can be stored.
inline constexpr std::string_view kDefaultTextKey = "chard";

}  // namespace zelvo
