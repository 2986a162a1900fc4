#pragma once
// Which library, in which state, a phrase index belongs to, and the name of its file.
#include <optional>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/search/index/index_format.h"

namespace zelvo::search {

// The identity of the open archive's file; nullopt when the file has changed since it was
// opened (its names may no longer be the file's).
std::optional<index_format::LibraryIdentity> LibraryIdentityOf(const TPAKFile& archive);

// "<device>-<inode>-<digest of the whole identity>.zpi": one file per library and state;
// the files of earlier states of the same library share the first two parts.
std::string PhraseIndexFileName(const index_format::LibraryIdentity& identity);
// The first two parts with their dashes, shared by every state of the library.
std::string PhraseIndexFilePrefix(const index_format::LibraryIdentity& identity);

}  // namespace zelvo::search
