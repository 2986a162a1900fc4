#pragma once
// Runs the real zelvo-pack executable and collects its exit code and output.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo::testing {

using test::EncodeArchive;
using test::Int32;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

struct PackRun {
  int Code = -1;
  std::string Out;
  std::string Err;
};

// `prefix` runs zelvo-pack through another command, such as env or setpriv.
PackRun RunPack(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {});

// A zelvo-pack process started and not yet waited for, so that several run at once.
class StartedPack {
 public:
  explicit StartedPack(const std::vector<std::string>& args);
  ~StartedPack();  // waits for the process when Wait was not called
  StartedPack(const StartedPack&) = delete;
  StartedPack& operator=(const StartedPack&) = delete;

  PackRun Wait();

 private:
  TempFolder captured_;
  int pid_ = -1;
};

}  // namespace zelvo::testing
