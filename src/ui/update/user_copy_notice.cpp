/*
 * Builds the update log's notice that the library can only be read, and that the update is written
 * to the user's own copy, which the program will open.
 */
#include "ui/update/user_copy_notice.h"

#include "core/library/catalogue/library_open.h"
#include "platform/system/platform_error.h"

namespace zelvo {

QString UserCopyNotice(const AppState& state) {
  return QString::fromStdString("Библиотека " + QuotedForUser(LibraryFileOf(state)) +
                                " доступна только для чтения. Обновлённая библиотека будет записана в " +
                                QuotedForUser(state.LibraryUserCopy) + "; программа будет открывать её.");
}

}  // namespace zelvo
