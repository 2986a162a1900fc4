#pragma once
// The platform tests' helper process, talked to through its standard input and output;
// their temporary folders and file access come from the shared test support.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace zelvo::test {

// The test helper program (see platform_test_helper.cpp) running as a child process.
class HelperProcess {
 public:
  explicit HelperProcess(const std::vector<std::string>& arguments);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // The next line the helper writes, without its line end; empty at end of output.
  std::string ReadLine();
  // Closes the helper's input, which lets it end, and waits for it.
  void Finish();
  // Ends the helper at once, as a crash would, and waits for it.
  void Kill();

 private:
  void Wait();
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

// Makes a FIFO; false when the file system cannot hold one.
bool MakeFifo(const std::filesystem::path& file);

}  // namespace zelvo::test
