#pragma once
// Paths of the program's pictures inside the Qt resources (zelvo_resources.qrc). Load them
// only after InitResources() (resources.h) has run once.

namespace zelvo::ui::res {

// The program icon: an SVG and PNGs of 16, 24, 32, 48, 64, 128 and 256 pixels.
inline constexpr const char* kProgramIconSvg = ":/zelvo/icon/zelvo.svg";
inline constexpr const char* kProgramIconPngPattern = ":/zelvo/icon/zelvo_%1.png";
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Arrows of the text panel's corner button, 25 x 8.
inline constexpr const char* kArrowUp = ":/zelvo/up.png";
inline constexpr const char* kArrowDown = ":/zelvo/down.png";

// The cover thumbnail's picture for an album without a cover, 81 x 77.
inline constexpr const char* kNotImage = ":/zelvo/Not_Image.png";

// Pictures of the artist group's buttons InfoArBt and ListArBt, 16 x 16.
inline constexpr const char* kInfoButton = ":/zelvo/buttons/info.png";
inline constexpr const char* kListButton = ":/zelvo/buttons/list.png";

// The about box: its picture (400 x 250) and the links' normal (1) and hover (2) pictures.
inline constexpr const char* kAboutPicture = ":/zelvo/about.png";
inline constexpr const char* kSite1 = ":/zelvo/SITE1.png";
inline constexpr const char* kSite2 = ":/zelvo/SITE2.png";
inline constexpr const char* kMail1 = ":/zelvo/MAIL1.png";
inline constexpr const char* kMail2 = ":/zelvo/MAIL2.png";
inline constexpr const char* kIcq1 = ":/zelvo/ICQ1.png";
inline constexpr const char* kIcq2 = ":/zelvo/ICQ2.png";

// Splash pictures START_0 ... START_6 (JPEG, 370 x 137); %1 is the digit.
inline constexpr const char* kSplashPattern = ":/zelvo/START_%1.jpg";
inline constexpr int kSplashCount = 7;

// Menu icons by index, 16 and 32 pixels; %1 is the two-digit index.
inline constexpr const char* kMenuIcon16Pattern = ":/zelvo/menu/16/%1.png";
inline constexpr const char* kMenuIcon32Pattern = ":/zelvo/menu/32/%1.png";

}  // namespace zelvo::ui::res
