#pragma once
// What the program wrote for the user must have arrived: a run whose output was lost fails.

#include <ostream>

namespace app {

/// Flushes `out`; false, with one line on `err`, when anything written to it was lost (a full disk, a
/// file system gone read-only).
bool FlushOutput(std::ostream& out, std::ostream& err);

}  // namespace app
