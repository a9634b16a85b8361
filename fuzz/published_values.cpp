// The published-values file: its reader and its parser, on any bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdk/PublishedFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A regular file in memory, written afresh for each input.
int MemoryFile() {
    static const int fd = memfd_create("published", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const engine::PublishedValues v = engine::ParsePublishedValues(text);
    Check(v.ok || (v.numbers.empty() && v.skippedCount == 0 && !v.why.empty()));
    Check(v.why.size() < 100);  // never the content
    Check(v.skipped.size() <= engine::PublishedValues::kSkippedKept && v.skipped.size() <= v.skippedCount);
    for (const auto& s : v.skipped) {
        const std::string shown = engine::LoggableKey(s.key);
        Check(shown.size() <= 2 + 40 * 4 + 40);
        for (char c : shown) Check(c >= 0x20 && c < 0x7f);
    }

    // The same bytes through the file reader: read back whole, or refused as too large.
    const int fd = MemoryFile();
    Check(fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    const engine::PublishedBytes read = engine::ReadPublishedFile("/proc/self/fd/" + std::to_string(fd));
    Check(read.ok && read.content == text);
    return 0;
}
