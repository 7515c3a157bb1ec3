#pragma once

#include "platform/SafeFile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
// With `accept`, a body whose first bytes it refuses fails the same way.
class FileBody final : public BodySink {
public:
    static constexpr size_t kHeadBytes = 16;

    explicit FileBody(std::string path, std::function<bool(std::string_view)> accept = nullptr)
        : path_(std::move(path)), accept_(std::move(accept)) {}

    bool take(const char* bytes, size_t size) override;
    bool finish() override;

private:
    bool open();

    std::string path_;
    std::function<bool(std::string_view)> accept_;
    std::string head_; // the first kHeadBytes bytes, for accept_
    std::unique_ptr<platform::SafeFileWriter> file_;
};

} // namespace data
