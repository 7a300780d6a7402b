// The temp-fsync-rename-fsync sequence on POSIX.
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

namespace kokoro {

namespace {
std::string Why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Cleaning up after a failure must not hide its cause: callers read errno to tell a full disk
// from a read-only folder.
struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
};

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int gFailWrites = 0;
}  // namespace

void AtomicFile::FailWritesForTest(int cause) { gFailWrites = cause; }

int AtomicFile::CreateNew(const std::string& path) {
    // Whatever is under the name (a temp file a crash left, or a link someone planted) is
    // removed, never followed: unlink takes the link itself, not what it points to. A name that
    // comes back between the two calls makes the exclusive open fail rather than follow it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string& error,
                       const std::function<void()>& beforeRename) {
    const std::string tmp = path + ".tmp";
    int fd = CreateNew(tmp);
    if (fd < 0) {
        error = Why("cannot create", tmp);
        return false;
    }
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = gFailWrites ? (errno = gFailWrites, -1) : ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            error = Why("cannot write", tmp);
            KeepErrno keep;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        error = Why("cannot flush", tmp);
        KeepErrno keep;
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (beforeRename) beforeRename();
    // Only the file written here takes the name: one put in its place since is not ours.
    struct stat ours {}, now {};
    if (::fstat(fd, &ours) != 0 || ::lstat(tmp.c_str(), &now) != 0 || ours.st_dev != now.st_dev ||
        ours.st_ino != now.st_ino) {
        ::close(fd);
        errno = EEXIST;
        error = "cannot replace " + path + ": " + tmp + " was put in place of the file written";
        return false;
    }
    if (::close(fd) != 0) {
        error = Why("cannot close", tmp);
        KeepErrno keep;
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Why("cannot replace", path);
        KeepErrno keep;
        ::unlink(tmp.c_str());
        return false;
    }
    // The new name reaches the disk with the folder's own entry list.
    int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // In a page the folder is memory: the browser's storage keeps it once written through.
    web::Persist();
#endif
    return true;
}

}  // namespace kokoro
