/*
 * Wraps an OpenSSL SHA-256 context so bytes can be hashed piece by piece, and UpdateSeal keeps
 * each entry's hash keyed by its offset and length, so a later copy of the same bytes can look up
 * the hash taken at the check.
 */
#include "core/update/update_seal.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zelvo::update {

struct Sha256::Context {
  Context() : md(EVP_MD_CTX_new()) {
    if (!md || EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1) {
      // Freed here because a throwing constructor never reaches the destructor; OpenSSL accepts a
      // null context.
      EVP_MD_CTX_free(md);
      throw std::runtime_error("SHA-256 is not available");
    }
  }
  ~Context() { EVP_MD_CTX_free(md); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  EVP_MD_CTX* md;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {}
Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
  if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
}

Sha256Hash Sha256::Finish() {
  Sha256Hash hash{};
  unsigned int size = 0;
  // Any digest size other than 32 bytes counts as failure.
  if (EVP_DigestFinal_ex(context_->md, hash.data(), &size) != 1 || size != hash.size())
    throw std::runtime_error("SHA-256 failed");
  return hash;
}

std::uint64_t UpdateSeal::Key(std::int64_t offset, std::int64_t length) {
  // The offset fills the upper 32 bits and the length the lower 32: offset 1, length 10 gives
  // 4294967306.
  return static_cast<std::uint64_t>(offset) << 32 | static_cast<std::uint32_t>(length);
}

void UpdateSeal::Add(std::int64_t offset, std::int64_t length, const Sha256Hash& hash) {
  // Adding the same offset and length again replaces the earlier hash.
  hashes_.insert_or_assign(Key(offset, length), hash);
}

const Sha256Hash* UpdateSeal::Find(std::int64_t offset, std::int64_t length) const {
  const auto found = hashes_.find(Key(offset, length));
  return found == hashes_.end() ? nullptr : &found->second;
}

}  // namespace zelvo::update
