// Feeds arbitrary bytes to the reader of ChordPro files: directives, chords, sections, escapes and continued lines. Song files come from anywhere: any bytes
// must be taken or refused with a reason.
#include <cstdint>
#include <string_view>

#include "song_fuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zelvo::fuzz::CheckSongsRead(zelvo::songs::ReadSongFile(bytes, zelvo::songs::SongFormat::ChordPro),
                              zelvo::songs::SongFormat::ChordPro);
  return 0;
}
