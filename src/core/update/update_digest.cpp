#include "core/update/update_digest.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/archive_mapping.h"
#include "core/update/library_plan.h"
#include "core/update/update_file.h"

namespace zelvo::update {
namespace {

constexpr std::size_t kHexDigits = 64;

bool IsDigestText(std::string_view text) {
  return text.size() == kHexDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

struct EntryDigest::Context {
  Context() : md(EVP_MD_CTX_new()) {
    if (!md || EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 is not available");
  }
  ~Context() { EVP_MD_CTX_free(md); }
  void Update(std::string_view bytes) {
    if (EVP_DigestUpdate(md, bytes.data(), bytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
  }
  EVP_MD_CTX* md;
};

EntryDigest::EntryDigest() : context_(std::make_unique<Context>()) {}
EntryDigest::~EntryDigest() = default;

void EntryDigest::Add(std::string_view name, std::string_view bytes) {
  std::string head(name);
  head.push_back('\0');
  char length[4];
  archive_format::PutInt32(length, static_cast<std::int32_t>(bytes.size()));
  head.append(length, sizeof length);
  context_->Update(head);
  context_->Update(bytes);
}

std::string EntryDigest::EntryText() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(context_->md, digest, &size) != 1) throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text + "\r\n";
}

DigestState CheckUpdateDigest(const TPAKFile& update) {
  const std::optional<int> digestIndex = update.IndexOf(kDigestEntry);
  if (!digestIndex) return DigestState::Missing;
  const std::optional<std::string> stated = FirstControlLine(update, kDigestEntry, 0);
  if (!IsDigestText(*stated)) throw PlanError("the entry \"" + std::string(kDigestEntry) + "\" does not hold a SHA-256 digest");
  const std::shared_ptr<const ArchiveMapping> map = update.MapForReading();
  const ArchiveMapping::Lease lease(*map);
  if (!lease) throw PlanError("the update changed while it was checked");
  EntryDigest digest;
  for (int i = 0; i < update.EntryCount(); ++i) {
    if (i == *digestIndex) continue;
    const EntryRecord record = update.Record(i);
    digest.Add(record.Name, map->Bytes(record.Offset, record.Length));
  }
  if (digest.EntryText() != *stated + "\r\n")
    throw PlanError("the SHA-256 digest in \"" + std::string(kDigestEntry) + "\" does not match the other entries: the file was damaged");
  return DigestState::Matched;
}

}  // namespace zelvo::update
