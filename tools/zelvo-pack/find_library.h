#pragma once
// The library a command reads when none is named: the one the program itself would open,
// looked for in the same places (see FindLibrary), so that commands work on an installed
// program's library as they stand.
#include <string>

namespace zelvo::pack {

// Throws PackError naming every place looked at when there is none.
std::string FindProgramLibrary();

}  // namespace zelvo::pack
