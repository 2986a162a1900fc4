// zelvo-pack songbook in a build without Qt: drawing a songbook needs Qt's GUI module.
#include "command_line.h"
#include "commands.h"

namespace zelvo::pack {

int SongbookCommand(const Args&) { throw PackError("this zelvo-pack was built without Qt and cannot draw a songbook"); }

}  // namespace zelvo::pack
