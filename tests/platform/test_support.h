#pragma once
// Shared pieces of the platform tests: a private temporary folder and a helper process
// talked to through its standard input and output.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::test {

// A fresh folder removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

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

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zelvo::test
