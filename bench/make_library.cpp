// Writes a synthetic library archive:
//   zelvo_make_library <file> [--artists N] [--albums N] [--tracks N] [--verse]
#include <cstdio>
#include <exception>

#include "bench/synthetic_library.h"
#include "core/app/constants.h"

// Parses the output path and size options, writes a synthetic library archive with the default
// text key, and prints how many entries it wrote. A missing path, or a first argument starting
// with a dash, exits with 2. Any exception exits with 1.
int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: zelvo_make_library <file> [--artists N] [--albums N] [--tracks N] [--verse]\n");
    return 2;
  }
  try {
    const auto size = zelvo::bench::ParseLibrarySize(argc, argv);
    const long entries = zelvo::bench::WriteSyntheticLibrary(argv[1], size, zelvo::kDefaultTextKey);
    std::printf("%s: %ld entries\n", argv[1], entries);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvo_make_library: %s\n", error.what());
    return 1;
  }
}
