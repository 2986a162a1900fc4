/*
 * Builds the phrase index file for a library. Texts are split into segments, and each segment
 * records for every trigram which of its texts contain it. Segments are built in parallel batches,
 * one per thread, reading texts under leases of the archive mapping, then encoded and written in
 * order so each offset follows the file position. The header goes first as a placeholder and is
 * rewritten at offset 0 once the segment table's offset, checksum and the file size are known.
 */
#include "core/search/index/index_builder.h"

#include <algorithm>
#include <atomic>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <cstring>
#include <thread>
#include <vector>

#include "core/io/atomic_file.h"
#include "core/io/write_all.h"
#include "core/search/index/posting_list.h"
#include "core/search/index/stored_letters.h"
#include "core/search/index/trigrams.h"
#include "core/update/update_seal.h"

namespace zelvo::search {
namespace {

using namespace index_format;

constexpr std::uint32_t kUnseen = UINT32_MAX;
// Texts read under one lease of the archive's map.
constexpr std::uint32_t kLeaseTexts = 256;

// One segment being built: per trigram its texts as delta varints; reused between segments.
class SegmentBuilder {
 public:
  // Every per-trigram vector is sized for all kTrigramSpace trigrams once; Encode resets only the
  // touched ones, so the builder can be reused cheaply.
  explicit SegmentBuilder(std::string_view key)
      : letters_(key), seen_(kTrigramSpace, kUnseen), last_(kTrigramSpace, 0), counts_(kTrigramSpace, 0), lists_(kTrigramSpace) {}

  // Indexes the texts [begin, end); false when the archive's map was revoked meanwhile.
  bool Build(const IndexBuildJob& job, std::uint32_t begin, std::uint32_t end) {
    texts_ = end - begin;
    const auto& slots = job.library->TextSlots();
    for (std::uint32_t from = begin; from < end; from += kLeaseTexts) {
      // A fresh lease every kLeaseTexts texts; if the mapping was revoked, the segment is
      // abandoned and Build reports false.
      const ArchiveMapping::Lease lease(*job.texts);
      if (!lease) return false;
      for (std::uint32_t text = from; text < std::min(end, from + kLeaseTexts); ++text) {
        const TextSlot& slot = slots[text];
        // A negative length marks a slot without text. It is skipped but still counted in texts_,
        // so text numbers stay aligned with the slots.
        if (slot.length < 0) continue;
        letters_.Read(job.texts->Bytes(slot.offset, slot.length), form_);
        Add(text - begin);
      }
    }
    return true;
  }

  // The segment's lists and then its directory; `dataOffset` is where they will stand.
  std::string Encode(std::uint32_t textBegin, std::uint64_t dataOffset, SegmentRecord& record) {
    std::sort(touched_.begin(), touched_.end());
    std::string data;
    std::string directory;
    std::string bitmap;
    const std::uint32_t bitmapBytes = BitmapBytes(texts_);
    for (const std::uint32_t gram : touched_) {
      std::string& list = lists_[gram];
      DirectoryEntry entry{gram, counts_[gram], static_cast<std::uint32_t>(data.size()), 0, 0};
      std::string_view bytes = list;
      // When the varint list is longer than a bitmap of one bit per text, the bitmap is stored
      // instead and flagged in the gram; e.g. if BitmapBytes gives 125 and the list holds 300
      // bytes, 125 bytes are written.
      if (bitmapBytes < list.size()) {
        bitmap.assign(bitmapBytes, '\0');
        ForEachPosting(list, [&](std::uint32_t text) { bitmap[text / 8] = static_cast<char>(bitmap[text / 8] | (1 << (text % 8))); });
        bytes = bitmap;
        entry.gram |= kBitmapFlag;
      }
      entry.bytes = static_cast<std::uint32_t>(bytes.size());
      entry.crc = Crc32(bytes);
      data += bytes;
      AppendDirectoryEntry(directory, entry);
      list.clear();
      counts_[gram] = 0;
      seen_[gram] = kUnseen;
    }
    record = {textBegin, texts_, dataOffset, data.size(), dataOffset + data.size(),
              static_cast<std::uint32_t>(touched_.size()), Crc32(directory)};
    touched_.clear();
    return data + directory;
  }

 private:
  void Add(std::uint32_t text) {
    ForEachTrigram(form_, [&](std::uint32_t gram) {
      // seen_ keeps a trigram that appears several times in one text from being listed twice for
      // it.
      if (seen_[gram] == text) return;
      seen_[gram] = text;
      if (counts_[gram] == 0) touched_.push_back(gram);
      // The first posting is stored as the text number and later ones as gaps; e.g. texts 3, 7 and
      // 8 give 3, 4, 1.
      AppendVarint(lists_[gram], counts_[gram] == 0 ? text : text - last_[gram]);
      last_[gram] = text;
      ++counts_[gram];
    });
  }

  StoredTextLetters letters_;
  std::string form_;
  std::uint32_t texts_ = 0;
  std::vector<std::uint32_t> seen_;  // the last text that had the trigram, or kUnseen
  std::vector<std::uint32_t> last_;
  std::vector<std::uint32_t> counts_;
  std::vector<std::string> lists_;
  std::vector<std::uint32_t> touched_;
};

// The texts are read once: their pages need not stay in the process once read, so that the
// build of a library of gigabytes keeps to a bounded memory.
void ReleaseReadPages(const ArchiveMapping& texts) {
  const ArchiveMapping::Lease lease(texts);
  const std::string_view all = texts.Bytes(0, texts.Size());
  // MADV_DONTNEED only drops the pages from memory; the file-backed map reads them again if they
  // are touched later.
  if (lease && !all.empty()) ::madvise(const_cast<char*>(all.data()), all.size(), MADV_DONTNEED);
}

void Write(int fd, std::string_view bytes) {
  if (const int error = WriteAllBytes(fd, bytes, ::write)) {
    throw FileWriteError(std::string("Cannot write the phrase index: ") + std::strerror(error), error);
  }
}

}  // namespace

Digest KeyDigest(std::string_view key) {
  update::Sha256 sha;
  sha.Update(key);
  return sha.Finish();
}

bool BuildPhraseIndex(const IndexBuildJob& job, int fd) {
  const auto total = static_cast<std::uint32_t>(job.library->Candidates().size());
  const unsigned threads = std::max(1u, job.threads != 0 ? job.threads : std::thread::hardware_concurrency());
  const std::uint32_t segmentTexts = std::max<std::uint32_t>(1, job.segmentTexts);
  std::vector<std::unique_ptr<SegmentBuilder>> builders;
  Header header;
  header.library = job.identity;
  header.keyDigest = KeyDigest(job.key);
  header.textCount = total;
  Write(fd, EncodeHeader(header));  // a placeholder until the end
  std::uint64_t written = kHeaderSize;
  std::string table;
  for (std::uint32_t begin = 0; begin < total;) {
    // Returning false from the progress callback cancels the build, leaving the file partly
    // written.
    if (job.progress && !job.progress(begin, total)) return false;
    // One segment per thread, built side by side, then written in order.
    std::vector<std::uint32_t> begins;
    // e.g. with 4 threads, 1000 texts per segment and 2500 texts from 0: begins are 0, 1000 and
    // 2000, and begin ends at 2500.
    for (unsigned t = 0; t < threads && begin < total; ++t, begin = std::min(total, begin + segmentTexts)) begins.push_back(begin);
    while (builders.size() < begins.size()) builders.push_back(std::make_unique<SegmentBuilder>(job.key));
    std::atomic<bool> revoked{false};
    std::vector<std::exception_ptr> failures(begins.size());
    std::vector<std::thread> helpers;
    const auto build = [&](std::size_t i) {
      try {
        if (!builders[i]->Build(job, begins[i], std::min(total, begins[i] + segmentTexts))) revoked = true;
      } catch (...) {
        failures[i] = std::current_exception();
      }
    };
    for (std::size_t i = 1; i < begins.size(); ++i) helpers.emplace_back(build, i);
    build(0);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures) {
      // Failures are rethrown only after every thread is joined, the first in segment order.
      if (failure) std::rethrow_exception(failure);
    }
    if (revoked) return false;
    // Pages are released only after the whole batch is built, so no thread is still reading them.
    ReleaseReadPages(*job.texts);
    for (std::size_t i = 0; i < begins.size(); ++i) {
      SegmentRecord record;
      const std::string segment = builders[i]->Encode(begins[i], written, record);
      Write(fd, segment);
      written += segment.size();
      AppendSegmentRecord(table, record);
      ++header.segmentCount;
    }
  }
  if (job.progress && !job.progress(total, total)) return false;
  header.tableOffset = written;
  header.tableCrc = Crc32(table);
  header.fileSize = written + table.size();
  Write(fd, table);
  // Back to offset 0 to overwrite the placeholder with the header holding the final counts,
  // offsets and checksum.
  if (::lseek(fd, 0, SEEK_SET) != 0) throw FileWriteError(std::string("Cannot write the phrase index: ") + std::strerror(errno), errno);
  Write(fd, EncodeHeader(header));
  return true;
}

}  // namespace zelvo::search
