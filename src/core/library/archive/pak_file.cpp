#include "core/library/archive/pak_file.h"

namespace zelvo {

namespace {
[[noreturn]] void NotReady() { throw ArchiveError("archive access is not available yet"); }
const std::vector<std::string> kNoNames;
const std::filesystem::path kNoPath;
}  // namespace

struct TPAKFile::Impl {};

TPAKFile::TPAKFile() : impl_(std::make_unique<Impl>()) {}
TPAKFile::~TPAKFile() = default;

bool TPAKFile::OpenArchive(const std::filesystem::path&, OpenMode) { NotReady(); }
void TPAKFile::CloseAll() {}
bool TPAKFile::IsOpen() const { return false; }
int TPAKFile::EntryCount() const { return 0; }
void TPAKFile::ReloadNames() {}
const std::vector<std::string>& TPAKFile::Names() const { return kNoNames; }
const std::filesystem::path& TPAKFile::ArchiveFileName() const { return kNoPath; }
bool TPAKFile::HasEntry(std::string_view) const { return false; }
std::optional<int> TPAKFile::IndexOf(std::string_view) const { return std::nullopt; }
EntryRecord TPAKFile::Record(int) const { NotReady(); }
std::string TPAKFile::ReadEntry(int) const { NotReady(); }
std::optional<std::string> TPAKFile::ReadEntry(std::string_view) const { return std::nullopt; }
void TPAKFile::AddEntry(std::string_view, std::string_view, std::string_view) { NotReady(); }
bool TPAKFile::AddEntryFromFile(const std::filesystem::path&, std::string_view) { NotReady(); }
void TPAKFile::DeleteEntry(int) { NotReady(); }
bool TPAKFile::DeleteEntry(std::string_view) { NotReady(); }
bool TPAKFile::ExtractEntry(int, const std::filesystem::path&) const { NotReady(); }
bool TPAKFile::ExtractEntry(std::string_view, const std::filesystem::path&) const { NotReady(); }

std::vector<std::string> ListArchiveDir(const TPAKFile&, std::string_view, std::string_view) { return {}; }
std::string UpperText(std::string_view text) { return std::string(text); }

}  // namespace zelvo
