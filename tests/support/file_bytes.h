#pragma once
// Whole files as bytes, for setting up and checking tests; failures throw, so a test never
// goes on with a file it did not get.
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo::test {

std::string ReadFile(const std::filesystem::path& file);

// Creates or replaces the file, creating its missing folders first.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zelvo::test
