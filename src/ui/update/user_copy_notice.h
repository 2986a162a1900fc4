#pragma once
// The update log's note that a library this user may not write is updated in a copy of the
// user's own.
#include <QString>

#include "core/app/app_state.h"

namespace zelvo {

// Names the shared library and the copy that the update writes (state.LibraryUserCopy).
QString UserCopyNotice(const AppState& state);

}  // namespace zelvo
