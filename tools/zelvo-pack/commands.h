#pragma once
// The sub-commands of zelvo-pack. Each takes the arguments after its name, writes its
// output to stdout, and returns the process exit code; UsageError and PackError carry
// failures to main.
#include <string>
#include <vector>

namespace zelvo::pack {

using Args = std::vector<std::string>;

int CreateCommand(const Args& args);
int ListCommand(const Args& args);
int CatCommand(const Args& args);
int ExtractCommand(const Args& args);
int AddCommand(const Args& args);
int DeleteCommand(const Args& args);
int VerifyCommand(const Args& args);
int BuildLibraryCommand(const Args& args);
int SearchCommand(const Args& args);
int IndexCommand(const Args& args);
int BuildUpdateCommand(const Args& args);
int ApplyUpdateCommand(const Args& args);
int SongbookCommand(const Args& args);
int ImportCommand(const Args& args);
int ExportCommand(const Args& args);

}  // namespace zelvo::pack
