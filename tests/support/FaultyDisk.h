#pragma once
// A disk under SQLite that fails when a test says so: full (a write that needs new space fails, as on a
// real full disk, while overwriting old bytes still works), unreadable (every read fails), or cut at the
// n-th sync by a kill or by a power cut. Every database opened while a FaultyDisk lives goes through it:
// it is SQLite's default file system until it ends. One at a time; tests that link it link SQLite.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

class FaultyDisk {
public:
    enum class Cut {
        Kill,      // the process dies once the sync is done: what it made durable stays
        PowerCut,  // the machine stops before the sync: every write no sync has made durable is undone
    };

    FaultyDisk() {
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        s.vfs = *s.real;
        s.vfs.zName = "faulty-disk";
        s.vfs.pNext = nullptr;
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.xOpen = &FaultyDisk::Open;
        s.full = false;
        s.readErrors = false;
        s.cutAt = 0;
        EXPECT_EQ(sqlite3_vfs_register(&s.vfs, 1), SQLITE_OK);
    }
    ~FaultyDisk() {
        State& s = state();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.real, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// While full, a write past a file's end fails with SQLITE_FULL and the shared-memory index of a
    /// write-ahead log cannot grow (an I/O error with errno ENOSPC), as on a disk with no space left.
    void SetFull(bool full) { state().full = full; }
    /// While set, every read fails with an I/O error (errno EIO).
    void SetReadErrors(bool on) { state().readErrors = on; }
    /// The n-th sync from now (n >= 1) ends the process with SIGKILL, in the way `how` says. A power cut
    /// also drops every shared-memory index, which a machine that lost power would not have kept.
    void CutAtSync(int n, Cut how) {
        State& s = state();
        s.cutHow = how;
        s.cutAt = s.syncs + n;
    }
    /// Syncs done so far through this disk.
    int syncs() const { return state().syncs; }

private:
    struct Undo {
        sqlite3_int64 offset;
        std::string bytes;
    };
    struct File {
        sqlite3_file base;   // its methods are the ones below
        sqlite3_file* real;  // the real file, in the same allocation after this header
        std::string* path;
        bool mainDb;
        sqlite3_int64 syncedSize;  // the size at the last sync, -1 when nothing was written since
        std::vector<Undo>* undo;   // the old bytes of every write since the last sync, oldest first
    };
    struct State {
        sqlite3_vfs vfs{};
        sqlite3_vfs* real = nullptr;
        sqlite3_io_methods methods{};
        std::atomic<bool> full{false}, readErrors{false};
        std::atomic<int> syncs{0};
        int cutAt = 0;
        Cut cutHow = Cut::Kill;
        std::mutex mutex;
        std::set<File*> open;
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        State& s = state();
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->base.pMethods = nullptr;
        const int rc = s.real->xOpen(s.real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (s.methods.iVersion == 0) {
            // Version 2: the shared-memory calls, no memory-mapped reads, so every read comes here.
            s.methods = {2,        &Close,      &Read,      &Write,   &Truncate,   &Sync,   &FileSize,
                         &Lock,    &Unlock,     &CheckLock, &Control, &SectorSize, &Device, &ShmMap,
                         &ShmLock, &ShmBarrier, &ShmUnmap,  nullptr,  nullptr};
        }
        f->base.pMethods = &s.methods;
        f->path = new std::string(name ? name : "");
        f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        f->syncedSize = -1;
        f->undo = new std::vector<Undo>();
        std::lock_guard lock(s.mutex);
        s.open.insert(f);
        return SQLITE_OK;
    }
    static int Close(sqlite3_file* file) {
        File* f = reinterpret_cast<File*>(file);
        const int rc = f->real->pMethods->xClose(f->real);
        {
            std::lock_guard lock(state().mutex);
            state().open.erase(f);
        }
        delete f->path;
        delete f->undo;
        return rc;
    }
    static int Read(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
        if (state().readErrors) {
            errno = EIO;
            return SQLITE_IOERR_READ;
        }
        return Real(file)->pMethods->xRead(Real(file), buf, amount, offset);
    }
    static sqlite3_int64 SizeOf(sqlite3_file* real) {
        sqlite3_int64 size = 0;
        real->pMethods->xFileSize(real, &size);
        return size;
    }
    // Keeps what [offset, end) of the file held, to be written back by a power cut.
    static void Remember(File* f, sqlite3_int64 offset, sqlite3_int64 end) {
        const sqlite3_int64 size = SizeOf(f->real);
        if (f->syncedSize < 0) f->syncedSize = size;
        end = std::min(end, size);
        Undo u{offset, {}};
        if (end > offset) {
            u.bytes.resize(static_cast<std::size_t>(end - offset));
            f->real->pMethods->xRead(f->real, u.bytes.data(), static_cast<int>(u.bytes.size()), offset);
        }
        f->undo->push_back(std::move(u));
    }
    static int Write(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
        File* f = reinterpret_cast<File*>(file);
        if (state().full && offset + amount > SizeOf(f->real)) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        Remember(f, offset, offset + amount);
        return f->real->pMethods->xWrite(f->real, buf, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File* f = reinterpret_cast<File*>(file);
        Remember(f, size, SizeOf(f->real));
        return f->real->pMethods->xTruncate(f->real, size);
    }
    static void PowerCut() {
        State& s = state();
        std::lock_guard lock(s.mutex);
        for (File* f : s.open) {
            for (auto u = f->undo->rbegin(); u != f->undo->rend(); ++u)
                if (!u->bytes.empty())
                    f->real->pMethods->xWrite(f->real, u->bytes.data(), static_cast<int>(u->bytes.size()),
                                              u->offset);
            if (f->syncedSize >= 0) f->real->pMethods->xTruncate(f->real, f->syncedSize);
            if (f->mainDb) unlink((*f->path + "-shm").c_str());
        }
    }
    static int Sync(sqlite3_file* file, int flags) {
        File* f = reinterpret_cast<File*>(file);
        State& s = state();
        const int n = ++s.syncs;
        const bool cut = s.cutAt > 0 && n == s.cutAt;
        if (cut && s.cutHow == Cut::PowerCut) {
            PowerCut();
            std::raise(SIGKILL);
        }
        const int rc = f->real->pMethods->xSync(f->real, flags);
        if (cut) std::raise(SIGKILL);
        if (rc == SQLITE_OK) {
            f->undo->clear();
            f->syncedSize = -1;
        }
        return rc;
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
    static int Unlock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xUnlock(Real(file), level);
    }
    static int CheckLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int Control(sqlite3_file* file, int op, void* arg) {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
    static int Device(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
        sqlite3_file* real = Real(file);
        if (state().full && extend) {
            // A region already there is only mapped; a new one needs space the disk does not have.
            const int rc = real->pMethods->xShmMap(real, page, pageSize, 0, out);
            if (rc != SQLITE_OK || *out) return rc;
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
        return real->pMethods->xShmMap(real, page, pageSize, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }
};

}  // namespace testing_support
