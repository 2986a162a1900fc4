#pragma once
// The application of an update as a sequence of in-place archive changes: every deletion,
// copy, move and replacement is one TPAKFile::DeleteEntry or AddEntry on the library, in
// the fixed order of the steps, then the counts and the record. It is the reference the
// engine's plan-and-rewrite application is checked against byte for byte, and the baseline
// of its benchmark. Like the engine, it leaves a copy or move onto its own source alone.
#include <functional>
#include <string>

#include "core/library/archive/pak_file.h"

namespace zelvo::bench {

// Applies the update archive to the library archive. `cancelAt` is asked at every check
// point; true stops the steps there (the counts are written, the record is not).
void ApplyUpdateInPlace(TPAKFile& library, const TPAKFile& update, const std::function<bool()>& cancelAt = {});

}  // namespace zelvo::bench
