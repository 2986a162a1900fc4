#pragma once
// What went wrong with the library file, in the program's own Russian words. The archive's
// errors carry an English message for the authoring tool and logs; windows say them through
// this, from the error's kind and the system's error number.
#include <QString>

#include "core/library/archive/pak_file.h"

namespace zelvo {

// A reason that fits after a colon: "файл занят другой программой". `archiveFileName` names
// the file in the reason where it needs one (the journal beside it).
QString ArchiveErrorText(const ArchiveError& error, const QString& archiveFileName);

}  // namespace zelvo
