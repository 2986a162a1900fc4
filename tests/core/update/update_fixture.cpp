/*
 * Builds the entry lists that the update tests encode into archives: a small library of text,
 * image and info entries with one applied-update record, and an update's control entries followed
 * by any extra ones. Two transforms append a digest entry or drop entries by name; they take the
 * list by value and return the changed copy, so the caller's list is left as it was.
 */
#include "update_fixture.h"

#include <algorithm>

#include "core/update/update_digest.h"
#include "core/update/update_file.h"

namespace zelvo::test {

// The "update/2020-01-01" record is why an update dated 2020-01-01 is already applied.
std::vector<ArchiveEntry> SmallLibrary() {
  return {
      {"version", "2.1\r\n"},
      {"score", "2\r\n3\r\n5\r\n"},
      {"Text/info", "<p>welcome</p>"},
      {"Text/Abba/info", "<p>Abba</p>"},
      {"Text/Abba/Gold/info", "Abba\r\nGold\r\n1992\r\ngold.jpg\r\n"},
      {"Text/Abba/Gold/list", "SOS\r\nWaterloo\r\n"},
      {"Text/Abba/Gold/SOS.zelvo", std::string(40, 's')},
      {"Text/Abba/Gold/Waterloo.zelvo", std::string(70, 'w')},
      {"Images/gold.jpg", std::string(500, 'g')},
      {"Images/Big/gold.jpg", std::string(900, 'G')},
      {"Text/Abba/Arrival/info", "Abba\r\nArrival\r\n1976\r\nnot_image\r\n"},
      {"Text/Abba/Arrival/Fernando.zelvo", std::string(55, 'f')},
      {"Text/\xC1\xEB\xEE\xEA/info", "<p>\xC1\xEB\xEE\xEA</p>"},
      {"Text/\xC1\xEB\xEE\xEA/\xCD\xEE\xF7\xFC/info", "x\r\ny\r\n-\r\nnot_image\r\n"},
      {"Text/\xC1\xEB\xEE\xEA/\xCD\xEE\xF7\xFC/\xD3\xEB\xE8\xF6\xE0.zelvo", std::string(33, 'u')},
      {"Text/\xC1\xEB\xEE\xEA/\xCD\xEE\xF7\xFC/\xC0\xEF\xF2\xE5\xEA\xE0.zelvo", std::string(21, 'a')},
      {"update/2020-01-01", ""},
  };
}

std::vector<ArchiveEntry> UpdateEntries(const std::string& date, const std::string& deletions,
                                        const std::vector<ArchiveEntry>& extra) {
  // Control entries always come first in this order, so index 3 is "score". The date gets CRLF
  // appended, so an empty date becomes a bare CRLF.
  std::vector<ArchiveEntry> entries = {{"update", ""},
                                       {"version", "2.1\r\n"},
                                       {"date", date + "\r\n"},
                                       {"score", "1\r\n1\r\n1\r\n"},
                                       {"delete", deletions}};
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

std::vector<ArchiveEntry> WithDigest(std::vector<ArchiveEntry> entries) {
  update::EntryDigest digest;
  // The digest covers the entries in list order and is appended after them, so it never covers
  // itself.
  for (const ArchiveEntry& entry : entries) digest.Add(entry.name, entry.data);
  entries.push_back({std::string(update::kDigestEntry), digest.EntryText()});
  return entries;
}

std::vector<ArchiveEntry> Without(std::vector<ArchiveEntry> entries, const std::string& name) {
  // Drops every entry whose name matches exactly, letter case included.
  std::erase_if(entries, [&](const ArchiveEntry& entry) { return entry.name == name; });
  return entries;
}

}  // namespace zelvo::test
