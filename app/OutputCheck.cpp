#include "app/OutputCheck.h"

#include <cerrno>
#include <cstring>

namespace app {

bool FlushOutput(std::ostream& out, std::ostream& err) {
    errno = 0;
    out.flush();
    if (out.good()) return true;
    // errno tells only when the failure was this flush's; an earlier lost write left just the stream's flag.
    const int why = errno;
    err << "brambleton: cannot write the standard output"
        << (why ? std::string(" (") + std::strerror(why) + ")" : "") << "\n";
    err.flush();
    return false;
}

}  // namespace app
