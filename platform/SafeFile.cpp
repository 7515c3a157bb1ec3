#include "platform/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SafeFileWriter::SafeFileWriter(std::string target, unsigned mode) : target_(std::move(target)) {
    std::string pattern = target_ + ".XXXXXX";
    // mkstemp creates the name with O_EXCL: nothing that exists, a link included, is opened.
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        fail("cannot create a file beside");
        return;
    }
    temp_ = pattern;
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0)
        fail("cannot set the mode of");
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

void SafeFileWriter::fail(const char* what) {
    if (failed_)
        return;
    failed_ = true;
    error_ = std::string(what) + " " + target_ + ": " + std::strerror(errno);
}

void SafeFileWriter::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool SafeFileWriter::write(std::string_view bytes) {
    if (fd_ < 0 || failed_)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail("cannot write");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool SafeFileWriter::commit() {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    if (::fsync(fd_) != 0)
        fail("cannot flush");
    if (::close(fd_) != 0)
        fail("cannot close");
    fd_ = -1;
    if (!failed_ && ::rename(temp_.c_str(), target_.c_str()) != 0)
        fail("cannot replace");
    if (failed_) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

bool WriteFileSafely(const std::string& path, std::string_view contents, unsigned mode,
                     std::string* error) {
    SafeFileWriter file(path, mode);
    const bool written = file.write(contents) && file.commit();
    if (!written && error)
        *error = file.error();
    return written;
}

} // namespace platform
