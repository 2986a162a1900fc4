#pragma once
// Access to the program's pictures. Every function here registers the resources first, so
// callers in other static libraries need not call InitResources() themselves.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zelvo::ui {

// The menu icon image list. Windows refer to icons by these numbers.
enum MenuIconIndex : int {
  kIconSave = 0,
  kIconSearch = 1,
  kIconSettings = 2,
  kIconExit = 3,
  kIconUpdate = 4,
  kIconWeb = 5,
  kIconInfo = 6,
  kIconCopy = 7,
  kIconArtistList = 8,
  kIconHidden = 9,
  kIconNews = 10,
  kIconCut = 11,
  kIconPaste = 12,
  kIconDelete = 13,
  kIconSelectAll = 14,
  kIconLicense = 15,
  kMenuIconCount = 16,
};

// Registers the resources compiled into this static library; safe to call repeatedly.
void InitResources();

// The menu icon of an index (16 and 32 pixels); a null icon for an index out of range.
QIcon MenuIcon(int index);

// The program icon in all its sizes, for the windows and the tray.
QIcon ProgramIcon();

// A picture by its resource path (resource_names.h); a null pixmap when it is missing.
QPixmap ResourcePixmap(const QString& path);

// The splash picture of a number 0..6; a null pixmap for any other number.
QPixmap SplashPicture(int index);

}  // namespace zelvo::ui
