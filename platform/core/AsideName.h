#pragma once
// Moving a file the game cannot use out of its way without losing it: renamed beside itself under a
// name that carries the reason and the local time, never over another file.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// "<name>.<reason>-YYYYMMDD-HHMMSS" beside `path` (local wall clock), with "-2", "-3", ... when taken.
std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view reason);

/// Renames `path` (whatever it is: a file, a folder, a link, which is not followed) to a free AsideName.
/// Never replaces anything already there. The new path, or empty with `error` when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason,
                                std::string& error);

}  // namespace engine
