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

bool FileBody::open() {
    if (!file_)
        file_ = std::make_unique<platform::SafeFileWriter>(path_);
    return file_->isOpen();
}

bool FileBody::take(const char* bytes, size_t size) {
    return open() && file_->write({bytes, size});
}

bool FileBody::finish() {
    return open() && file_->commit();
}

} // namespace data
