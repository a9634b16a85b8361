#pragma once
// The game's own small files, read and written without ever blocking on or writing through what may
// stand in their place: reading takes regular files only, of a bounded size; writing replaces the file
// whole with a new one that was synced first.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::detail {

struct FileBytes {
    enum class State { Read, Missing, Refused };
    State state = State::Refused;
    std::string content;  // when Read
    std::string why;      // when not: "No such file or directory", "it is a folder", ...
};

/// The bytes of `file`, following links: only a regular file (a FIFO, a device or a folder is refused at
/// once, without blocking), at most `maxBytes` of it. Missing: nothing (not even a link) stands there.
FileBytes ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

/// Writes `content` to "<file>.tmp" (whatever stood at that name removed first, never followed), syncs
/// it and renames it over `file`, so a crash leaves the old file or the new one whole. A link at `file`
/// is replaced, not written through. Empty on success; otherwise why not (nothing at `file` changed).
std::string ReplaceFile(const std::filesystem::path& file, std::string_view content);

}  // namespace engine::detail
