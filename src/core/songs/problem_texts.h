#pragma once
// The reasons why a song file was refused, in the program's Russian (UTF-8), for the import
// report of the windows. The line and the character are said by the caller around it, e.g.
//   <file>, строка 12: <ProblemText> «<character>»
// Plain text of fixed strings: nothing here needs the library.
#include <string_view>

#include "core/songs/song_problem.h"

namespace zelvo::songs {

std::string_view ProblemText(SongProblem problem);

}  // namespace zelvo::songs
