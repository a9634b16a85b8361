#pragma once
// The file side of a store: whether it can be written, and moving a broken one aside.

#include <filesystem>
#include <string>

namespace engine::detail {

/// Empty when the file and its folder can be written; otherwise why not. A store in write-ahead-log
/// mode also needs its folder, for the log and its index beside the file.
std::string WhyNotWritable(const std::filesystem::path& path);

/// Moves the file aside as engine::MoveAside does, then any journal or log it left behind under the same
/// name, so a stale journal is never played into the new store. The file's new path, or empty (with
/// `error`) when the file itself could not be moved.
std::filesystem::path MoveStoreAside(const std::filesystem::path& path, const char* reason,
                                     std::string& error);

/// `path` as an SQLite file URI with `query`, every byte that is not plainly safe percent-encoded.
std::string SqliteUri(const std::filesystem::path& path, const char* query);

}  // namespace engine::detail
