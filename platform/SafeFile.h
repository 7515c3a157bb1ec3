#pragma once

#include <string>
#include <string_view>

// Files the program writes: never through a link planted in their place, never half-written.
namespace platform {

// A file written beside its final place under a fresh name (created exclusively, so an
// existing file or link of that name is never opened) and renamed over the target by commit().
// The rename replaces a link at the target itself, never the file it points to. Without
// commit() the temporary goes and the target stays as it was.
class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string target, unsigned mode = 0644);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view bytes);
    // Flushes to disk and renames over the target; false (and the target untouched) on any
    // error before.
    bool commit();
    const std::string& error() const { return error_; }

private:
    void fail(const char* what);
    void discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

// The whole file at once; false (with the reason in `error` when given) when it was not written.
bool WriteFileSafely(const std::string& path, std::string_view contents, unsigned mode = 0644,
                     std::string* error = nullptr);

} // namespace platform
