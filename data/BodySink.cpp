#include "data/BodySink.h"

namespace data {

bool MemoryBody::take(const char* bytes, size_t size) {
    const size_t room = limit_ - text_.size();
    if (size <= room) {
        text_.append(bytes, size);
        return true;
    }
    text_.append(bytes, room);
    full_ = true;
    return false;
}

FileBody::~FileBody() {
    if (file_)
        std::fclose(file_);
}

bool FileBody::open() {
    if (!file_)
        file_ = std::fopen(path_.c_str(), "wb");
    return file_ != nullptr;
}

bool FileBody::take(const char* bytes, size_t size) {
    return open() && std::fwrite(bytes, 1, size, file_) == size;
}

bool FileBody::finish() {
    if (!open())
        return false;
    const bool written = std::fclose(file_) == 0;
    file_ = nullptr;
    return written;
}

} // namespace data
