/*
 * Classifies the path given as an update with stat, which follows links, and for a regular file
 * compares its identity with the library and with the library's pending file, so Regular comes
 * back only for a distinct regular file.
 */
#include "core/update/update_source.h"

#include <sys/stat.h>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pending_file.h"

namespace zelvo::update {
namespace {

UpdateSource KindOf(mode_t mode) {
  if (S_ISREG(mode)) return UpdateSource::Regular;
  if (S_ISDIR(mode)) return UpdateSource::Folder;
  if (S_ISFIFO(mode)) return UpdateSource::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return UpdateSource::Device;
  if (S_ISSOCK(mode)) return UpdateSource::Socket;
  return UpdateSource::OtherKind;
}

bool SameFile(const archive_io::FileIdentity& file, const std::filesystem::path& other) {
  const std::optional<archive_io::FileIdentity> identity = archive_io::IdentityOf(other);
  return identity && identity->SameFile(file);
}

}  // namespace

UpdateSource InspectUpdateSource(const std::filesystem::path& file, const std::filesystem::path& library) {
  struct stat info {};
  // A failed stat, a dangling link included, reads as Missing.
  if (::stat(file.c_str(), &info) != 0) return UpdateSource::Missing;
  if (const UpdateSource kind = KindOf(info.st_mode); kind != UpdateSource::Regular) return kind;
  const std::optional<archive_io::FileIdentity> identity = archive_io::IdentityOf(file);
  // The file can vanish between the stat and taking its identity; that also reads as Missing.
  if (!identity) return UpdateSource::Missing;
  if (SameFile(*identity, library)) return UpdateSource::Library;
  // The pending name is built from the library's real path, so a library reached through a link is
  // matched against the pending file beside its target.
  if (SameFile(*identity, archive_io::PendingPathFor(archive_io::RealPathOf(library)))) return UpdateSource::PendingLibrary;
  return UpdateSource::Regular;
}

}  // namespace zelvo::update
