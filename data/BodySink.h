#pragma once

#include "platform/SafeFile.h"

#include <cstddef>
#include <memory>
#include <string>

namespace data {

// Where the body of a reply goes while libcurl receives it.
class BodySink {
public:
    virtual ~BodySink() = default;
    // Takes the next bytes. False stops the transfer: either the sink is full (a normal end,
    // see full()) or it could not store them (the exchange fails).
    virtual bool take(const char* bytes, size_t size) = 0;
    virtual bool full() const { return false; }
    // After the body ended; false fails the exchange.
    virtual bool finish() { return true; }
};

// Keeps at most `limit` bytes; the rest of a longer body is cut off and not downloaded.
class MemoryBody final : public BodySink {
public:
    explicit MemoryBody(size_t limit) : limit_(limit) {}
    bool take(const char* bytes, size_t size) override;
    bool full() const override { return full_; }
    std::string& text() { return text_; }

private:
    size_t limit_;
    std::string text_;
    bool full_ = false;
};

// Writes the body to a file. The bytes go to a temporary beside it that replaces the file
// only when the body is complete (finish()), so an exchange that fails at any point leaves an
// existing file as it was, and a link planted at the file's name is replaced, not followed.
class FileBody final : public BodySink {
public:
    explicit FileBody(std::string path) : path_(std::move(path)) {}

    bool take(const char* bytes, size_t size) override;
    bool finish() override;

private:
    bool open();

    std::string path_;
    std::unique_ptr<platform::SafeFileWriter> file_;
};

} // namespace data
