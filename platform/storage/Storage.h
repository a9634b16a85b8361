#pragma once
// Where the two stores live. Open() once at start-up with the data folder; until then (and in tests that
// never open a folder) both stores work in memory.

#include <filesystem>

namespace engine {

class Storage {
public:
    /// Opens (creating when absent) prefs.db and save.db in dataDir, creating the folder as well. A file
    /// shown not to be a store (damaged, another layout, a newer game's) is moved aside under a name that
    /// says why, and that store starts empty. A store that can be read but not written (a read-only file
    /// or folder, a full disk) is used from memory: its values count, nothing is saved. A disk that fails
    /// later, under a write, does the same from then on, with one warning. False when a store could not
    /// be put on disk or read at all (or another program holds it locked); that store then lives in
    /// memory for this run, empty, and its file is left as it is.
    [[nodiscard]] static bool Open(const std::filesystem::path& dataDir);
    /// Closes both files; the stores fall back to fresh in-memory ones until the next Open().
    static void Close();
    /// The folder given to the last Open(), empty when the stores are in memory.
    static std::filesystem::path DataDir();

    static constexpr const char* kPrefsFile = "prefs.db";
    static constexpr const char* kSaveFile = "save.db";
};

}  // namespace engine
