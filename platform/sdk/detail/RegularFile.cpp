#include "platform/sdk/detail/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string TooLarge(std::size_t maxBytes) {
    return maxBytes % 1024 == 0 ? "it is larger than " + std::to_string(maxBytes / 1024) + " KiB"
                                : "it is larger than " + std::to_string(maxBytes) + " bytes";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileBytes ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
    FileBytes r;
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is checked next.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        // A dangling link counts as missing too: nothing can be read, and the link itself is no file.
        if (error == ENOENT && (lstat(file.c_str(), &link) != 0 || S_ISLNK(link.st_mode)))
            r.state = FileBytes::State::Missing;
        r.why = std::strerror(error);
        return r;
    }
    FileCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        r.why = TooLarge(maxBytes);
        return r;
    }
    try {
        // One byte more than the limit, to notice a file that grew since it was measured.
        r.content.resize(maxBytes + 1);
        std::size_t have = 0;
        while (have < r.content.size()) {
            const ssize_t n = read(fd, r.content.data() + have, r.content.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.why = std::strerror(errno);
                r.content.clear();
                return r;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (have > maxBytes) {
            r.why = TooLarge(maxBytes);
            r.content.clear();
            return r;
        }
        r.content.resize(have);
        r.content.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        r.why = "no memory to read it";
        r.content.clear();
        return r;
    }
    r.state = FileBytes::State::Read;
    return r;
}

std::string ReplaceFile(const fs::path& file, std::string_view content) {
    const fs::path tmp = file.string() + ".tmp";
    // Whatever stands at the temporary name (a link, a FIFO, a file left by a crash) goes first; a link
    // is removed, never followed, and the new file is created afresh below.
    if (unlink(tmp.c_str()) != 0 && errno == EISDIR) rmdir(tmp.c_str());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return "cannot create " + tmp.string() + ": " + std::strerror(errno);
    FileCloser closer(fd);
    if (!WriteAll(fd, content) || fsync(fd) != 0) {
        const std::string why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        unlink(tmp.c_str());
        return why;
    }
    if (close(closer.Release()) != 0) {
        const std::string why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        unlink(tmp.c_str());
        return why;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        const std::string why = "cannot replace " + file.string() + ": " + std::strerror(errno);
        unlink(tmp.c_str());
        return why;
    }
    // The rename itself is on disk once the folder is.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

}  // namespace engine::detail
