#pragma once
// The temporary files that an atomic write makes beside its target, and the removal of
// those that a killed write left behind.
#include <filesystem>
#include <string>

namespace zelvo {

// The mkostemp template for a temporary file of `target` in `target`'s folder: a hidden
// name made of the target's name and a marker of this program, so that no file of the
// user's can ever be taken for one of ours.
std::string TempFileTemplate(const std::filesystem::path& target);

// Removes the temporary files of `target` that nobody is writing any more: regular files
// of ours with the template's form, unlocked (a writer holds an exclusive lock on its file
// until the rename) and not changed for a while. Failures are ignored: what is left is
// tried again at the next write.
void RemoveStaleTempFiles(const std::filesystem::path& target);

}  // namespace zelvo
