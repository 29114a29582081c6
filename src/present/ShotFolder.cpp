// Contained writes for the shot folder: each folder on the way is opened relative to the last one
// with O_NOFOLLOW, and the file is made beside its final name with O_EXCL and renamed onto it.
#include "present/ShotFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace haulroad::present {
namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    // The default of -1 means no descriptor, which lets write() declare `file` before its first
    // attempt.
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes the folder held so far, so the walk in write() keeps at most two folders open. The
    // source is left at -1 and its destructor closes nothing.
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    // Gives the descriptor up without closing it, so that write() can call close() itself and see
    // its result; the destructor then finds -1 and does not close the number twice.
    int release() { return std::exchange(fd_, -1); }
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_;
};

// Drops empty pieces and ".", so "a//./b.png" gives "a" and "b.png". A ".." is kept for
// nameProblem to refuse.
std::vector<std::string> parts(std::string_view name) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string_view::npos) end = name.size();
        if (end > pos && name.substr(pos, end - pos) != ".") out.emplace_back(name.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// write() may take fewer bytes than asked, so the rest is offered again. A result of 0 counts as
// failure, or the loop could spin forever.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string ShotFolder::nameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.front() == '/') return "is an absolute path; give a path inside the shot folder (--shots)";
    if (name.back() == '/') return "names a folder, not a file";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "holds a control character";
    }
    // Whole pieces are compared, so "a..b" passes and "a/../b" does not.
    for (const std::string& p : parts(name)) {
        if (p == "..") return "leaves the shot folder (`..`); give a path inside it (--shots)";
    }
    // A name such as "." has no pieces left; write() relies on this refusal when it takes
    // path.back().
    if (parts(name).empty()) return "names no file";
    return {};
}

std::string ShotFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string shown = (root_ / std::string(name)).string();
    if (std::string why = nameProblem(name); !why.empty())
        return "cannot write " + shown + ": the name " + why;
    // Reads errno when called, so any cleanup that runs first must put the failing call's value
    // back.
    auto failed = [&](const char* what) {
        return "cannot write " + shown + ": " + what + " (" + std::strerror(errno) + ")";
    };
    Fd dir(::open(root_.empty() ? "." : root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) return failed("the shot folder cannot be opened");
    const std::vector<std::string> path = parts(name);
    // Stops before the last piece: "a/b/c.png" opens a, then b inside it, and leaves c.png as the
    // leaf.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // EEXIST says only that something has the name; the openat below decides whether it is a
        // real folder.
        if (::mkdirat(dir.get(), path[i].c_str(), 0755) != 0 && errno != EEXIST)
            return failed("a folder on its way cannot be made");
        Fd sub(::openat(dir.get(), path[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!sub.ok()) return failed("a folder on its way is a link or no folder");
        dir = std::move(sub);
    }
    const std::string& leaf = path.back();
    std::random_device seed;
    std::string temp;
    Fd file;
    // Only a name already taken is worth another random number; any other error ends the loop at
    // once.
    for (int attempt = 0; attempt < 16 && !file.ok(); ++attempt) {
        temp = "." + leaf + ".tmp-" + std::to_string(seed());
        file =
            Fd(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.ok() && errno != EEXIST) break;
    }
    if (!file.ok()) return failed("no temporary file can be made beside it");
    bool written = writeAll(file.get(), bytes);
    int writeErrno = errno;
    // close() can report a write error that came late. It counts only if writeAll succeeded, so an
    // earlier error keeps its own errno.
    if (::close(file.release()) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        errno = writeErrno;
        return failed("the data could not be written");
    }
    // rename() replaces a link at the name with the file; it never writes to what the link names.
    if (::renameat(dir.get(), temp.c_str(), dir.get(), leaf.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlinkat(dir.get(), temp.c_str(), 0);
        errno = renameErrno;
        return failed("it cannot take the name (a folder in its place?)");
    }
    return {};
}

}  // namespace haulroad::present
