#pragma once
// An encoder of archive bytes for the archive tests, written independently of the code
// under test, straight from the layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::archive_test {

std::string Int32(std::int32_t value);
std::int32_t Int32At(std::string_view bytes, std::size_t at);

struct TestEntry {
  std::string name;
  std::string data;
};

// A well-formed archive: header, the entries' data back to back, then the records (names
// padded with zeros).
std::string EncodeArchive(const std::vector<TestEntry>& entries);
std::string Header(std::string_view magic6, std::int32_t directoryOffset, std::int32_t directoryLength);
std::string Record(std::string_view name, std::int32_t offset, std::int32_t length);

}  // namespace zelvo::archive_test
