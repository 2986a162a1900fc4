#pragma once
// Creating the files the program and the tool make beside a user's file (the pending new
// library, the rollback journal, temporary files): always a new file, never opened through a
// symbolic link or over whatever another user may have put under the name first, in a
// shared or sticky folder too.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zelvo {

// Creates `file` with O_CREAT|O_EXCL|O_NOFOLLOW (so a link, even a dangling one, or any file
// already there is refused with EEXIST) and `accessFlags` (O_WRONLY or O_RDWR), and checks
// the descriptor as NewFileProblem does. Returns the descriptor (close-on-exec), or -1 with
// errno set; nothing is left under the name then.
int CreateNewFile(const std::filesystem::path& file, int accessFlags, mode_t mode = 0600);

// mkostemp on `pathTemplate` (its last six characters "XXXXXX" become the name), checked
// the same way. Returns the descriptor, or -1 with errno set.
int CreateNewTempFile(std::string& pathTemplate);

// 0 when `fd` is what a file this process has just created is: a regular file with one
// name (no other user has linked it elsewhere). Otherwise an error number (EEXIST: another file stands there).
int NewFileProblem(int fd);

}  // namespace zelvo
