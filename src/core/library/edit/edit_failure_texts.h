#pragma once
// The program's Russian words (UTF-8) for why a change of the library failed. Fixed strings:
// nothing here needs the library.
#include <string_view>

#include "core/library/edit/library_edit.h"

namespace zelvo::edit {

std::string_view FailureText(EditFailure failure);

}  // namespace zelvo::edit
