/*
 * Validates a mapped phrase index and answers phrase queries from it. FromBytes checks the header,
 * the table's place and CRC, and, through SegmentProblem, every segment's place and directory
 * before any PhraseIndex exists, so the directories can later be read without bounds checks.
 * Candidates splits the phrase into distinct sorted trigrams and asks each segment in table order.
 * SegmentCandidates finds the lists by binary search, checks each list's bounds and CRC as it
 * reads it, and intersects the lists.
 */
#include "core/search/index/phrase_index.h"

#include <algorithm>

#include "core/search/index/posting_list.h"
#include "core/search/index/trigrams.h"

namespace zelvo::search {
namespace {

using namespace index_format;

// No bounds check; the offsets come from records that SegmentProblem has checked.
const unsigned char* At(std::string_view bytes, std::uint64_t offset) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

// Checks how the segments lie in the file; the reason when they do not.
std::string SegmentProblem(std::string_view bytes, const Header& header, const std::vector<SegmentRecord>& segments) {
  std::uint64_t nextText = 0;
  // Segments must start at text 0 and follow one another, with the first data right after the
  // header and each later data directly after the previous directory: segments of 16384 and 1000
  // texts begin at texts 0 and 16384 and must sum to the header's 17384.
  std::uint64_t nextByte = kHeaderSize;
  for (const SegmentRecord& s : segments) {
    if (s.textBegin != nextText || s.textCount == 0) return "the segments do not cover the texts in order";
    nextText += s.textCount;
    // nextByte never exceeds tableOffset (160 is checked in FromBytes, later values by this test),
    // so the subtractions cannot wrap; the data must end by the table and the directory must
    // follow it directly.
    if (s.dataOffset != nextByte || s.dataBytes > header.tableOffset - s.dataOffset ||
        s.directoryOffset != s.dataOffset + s.dataBytes ||
        std::uint64_t{s.directoryCount} * kDirectoryEntrySize > header.tableOffset - s.directoryOffset) {
      return "a segment lies outside the file";
    }
    nextByte = s.directoryOffset + std::uint64_t{s.directoryCount} * kDirectoryEntrySize;
    const std::string_view directory = bytes.substr(s.directoryOffset, std::uint64_t{s.directoryCount} * kDirectoryEntrySize);
    if (Crc32(directory) != s.directoryCrc) return "a segment's directory is damaged";
    // Looked up by halving: the trigrams must ascend.
    std::uint32_t previous = 0;
    for (std::uint32_t i = 0; i < s.directoryCount; ++i) {
      const std::uint32_t gram = DecodeDirectoryEntry(At(directory, std::uint64_t{i} * kDirectoryEntrySize)).gram & ~kBitmapFlag;
      // Strictly ascending, so each trigram has at most one entry, and below kTrigramSpace once
      // the bitmap flag is masked off.
      if (gram >= kTrigramSpace || (i > 0 && gram <= previous)) return "a segment's directory is out of order";
      previous = gram;
    }
  }
  if (nextText != header.textCount || nextByte != header.tableOffset) return "the segments do not fill the file";
  return {};
}

}  // namespace

std::unique_ptr<PhraseIndex> PhraseIndex::FromBytes(std::string_view bytes, std::shared_ptr<const void> owner,
                                                    std::string& why) {
  const std::optional<Header> header = DecodeHeader(bytes);
  if (!header) {
    why = "not a phrase index of this version";
    return nullptr;
  }
  if (header->fileSize != bytes.size() || header->tableOffset < kHeaderSize || header->tableOffset > bytes.size() ||
      (bytes.size() - header->tableOffset) != std::uint64_t{header->segmentCount} * kSegmentRecordSize) {
    why = "the file is cut short or too long";
    return nullptr;
  }
  const std::string_view table = bytes.substr(header->tableOffset);
  if (Crc32(table) != header->tableCrc) {
    why = "the segment table is damaged";
    return nullptr;
  }
  std::vector<SegmentRecord> segments;
  segments.reserve(header->segmentCount);
  for (std::uint32_t i = 0; i < header->segmentCount; ++i) {
    segments.push_back(DecodeSegmentRecord(At(table, std::uint64_t{i} * kSegmentRecordSize)));
  }
  why = SegmentProblem(bytes, *header, segments);
  if (!why.empty()) return nullptr;
  return std::unique_ptr<PhraseIndex>(new PhraseIndex(bytes, std::move(owner), *header, std::move(segments)));
}

PhraseIndex::PhraseIndex(std::string_view bytes, std::shared_ptr<const void> owner, const Header& header,
                         std::vector<SegmentRecord> segments)
    : bytes_(bytes), owner_(std::move(owner)), header_(header), segments_(std::move(segments)) {}

std::optional<std::vector<std::uint32_t>> PhraseIndex::Candidates(std::string_view caseFreeForm) const {
  // A phrase shorter than one trigram gives nullopt, leaving it to the scan.
  if (caseFreeForm.size() < kTrigramLength) return std::nullopt;
  std::vector<std::uint32_t> grams = Trigrams(caseFreeForm);
  std::sort(grams.begin(), grams.end());
  // Sorted and deduplicated, so each list is read once and the directory searches only move
  // forward.
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
  std::vector<std::uint32_t> found;
  for (const SegmentRecord& segment : segments_) {
    // One damaged segment voids the whole answer instead of giving a partial candidate list.
    if (!SegmentCandidates(segment, grams, found)) return std::nullopt;
  }
  return found;
}

bool PhraseIndex::SegmentCandidates(const SegmentRecord& segment, const std::vector<std::uint32_t>& grams,
                                    std::vector<std::uint32_t>& found) const {
  // The directory entries of the phrase's trigrams; a trigram absent from it leaves no text.
  const auto* directory = At(bytes_, segment.directoryOffset);
  std::vector<DirectoryEntry> lists;
  std::uint32_t low = 0;
  for (const std::uint32_t gram : grams) {  // ascending, as the directory
    std::uint32_t high = segment.directoryCount;
    // low is not reset between trigrams: both ascend, so each search starts where the previous one
    // ended.
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      if ((DecodeDirectoryEntry(directory + std::uint64_t{middle} * kDirectoryEntrySize).gram & ~kBitmapFlag) < gram) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    // An absent trigram means no text of the segment holds the phrase; the segment adds nothing
    // but is not counted as damaged.
    if (low == segment.directoryCount) return true;
    const DirectoryEntry entry = DecodeDirectoryEntry(directory + std::uint64_t{low} * kDirectoryEntrySize);
    if ((entry.gram & ~kBitmapFlag) != gram) return true;
    lists.push_back(entry);
  }
  // The shortest list goes first, so the running set starts small and the loop can stop as soon as
  // it is empty.
  std::sort(lists.begin(), lists.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.count < b.count; });
  const std::uint32_t bitmapBytes = BitmapBytes(segment.textCount);
  std::vector<std::uint32_t> texts;
  std::vector<std::uint32_t> other;
  bool firstList = true;
  for (const DirectoryEntry& entry : lists) {
    if (entry.offset > segment.dataBytes || entry.bytes > segment.dataBytes - entry.offset) return false;
    const std::string_view bytes = bytes_.substr(segment.dataOffset + entry.offset, entry.bytes);
    if (Crc32(bytes) != entry.crc) return false;
    const bool bitmap = (entry.gram & kBitmapFlag) != 0;
    // A bitmap must have exactly one bit per text, rounded up to whole bytes: 1000 texts need 125
    // bytes.
    if (bitmap && entry.bytes != bitmapBytes) return false;
    if (firstList) {
      if (bitmap) {
        for (std::uint32_t t = 0; t < segment.textCount; ++t) {
          // Bit t%8 of byte t/8, counted from the lowest bit, marks text t of the segment.
          if ((static_cast<unsigned char>(bytes[t / 8]) >> (t % 8)) & 1u) texts.push_back(t);
        }
      } else if (!DecodeVarints(bytes, entry.count, segment.textCount, texts)) {
        return false;
      }
      firstList = false;
    } else if (bitmap) {
      KeepInBitmap(bytes, texts);
    } else {
      if (!DecodeVarints(bytes, entry.count, segment.textCount, other)) return false;
      KeepInSorted(other, texts);
    }
    if (texts.empty()) return true;
  }
  // Numbers within the segment become walk candidate numbers: text 5 of a segment beginning at
  // 16384 is 16389.
  for (const std::uint32_t t : texts) found.push_back(segment.textBegin + t);
  return true;
}

}  // namespace zelvo::search
