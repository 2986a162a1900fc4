#pragma once
// The demo library built from the sources in demo/ by the real tool, once for a test suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pack_runner.h"

namespace zelvo::testing {

class BuiltDemoLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* source = std::getenv("ZELVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "ZELVO_SOURCE_DIR is not set";
    dir_ = new TempFolder;
    const PackRun run = RunPack({"build-library", (std::filesystem::path(source) / "demo").string(), Library()});
    ASSERT_EQ(run.Code, 0) << run.Err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Library() { return (dir_->Path() / "zelvo.dat").string(); }

 private:
  static inline TempFolder* dir_ = nullptr;
};

}  // namespace zelvo::testing
