#pragma once
// What went wrong with the library file, in the program's own Russian words. The archive's
// errors carry an English message for the authoring tool and logs; windows say them through
// this, from the error's kind and the system's error number.
#include <QString>
#include <exception>

#include "core/library/archive/pak_file.h"

namespace zelvo {

// A reason that fits after a colon: "файл занят другой программой". `archiveFileName` names
// the file in the reason where it needs one (the journal beside it).
QString ArchiveErrorText(const ArchiveError& error, const QString& archiveFileName);

// The whole message for a failed read of the library, whatever reading it threw:
// "Не удалось прочитать библиотеку: <reason>." Details of errors that are not the archive's
// are English and go to the log only.
QString LibraryReadFailureText(const std::exception& error, const QString& archiveFileName);

}  // namespace zelvo
