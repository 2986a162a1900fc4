#pragma once
// Runs the real zelvo-pack executable and collects its exit code and output.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/archive_test_support.h"

namespace zelvo::testing {

using archive_test::EncodeArchive;
using archive_test::Int32;
using archive_test::ReadBytes;
using archive_test::TempFolder;

struct PackRun {
  int Code = -1;
  std::string Out;
  std::string Err;
};

PackRun RunPack(const std::vector<std::string>& args);

// Writes a file, creating its folders first.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zelvo::testing
