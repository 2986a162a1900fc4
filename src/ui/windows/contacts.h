#pragma once
// The program's contact addresses, shown in the licence text and opened from the about box.
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kContactEmail = "support@zelvo.example";
inline constexpr std::string_view kMessengerNumber = "318402957";
// The messenger's public profile page of kMessengerNumber.
inline constexpr std::string_view kMessengerProfileUrl = "https://icq.zelvo.example/people/318402957";

}  // namespace zelvo
