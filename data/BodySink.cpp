#include "data/BodySink.h"

#include <algorithm>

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
    if (head_.size() < kHeadBytes)
        head_.append(bytes, std::min(size, kHeadBytes - head_.size()));
    return open() && file_->write({bytes, size});
}

bool FileBody::finish() {
    if (accept_ && !accept_(head_))
        return false; // the temporary goes, the file stays as it was
    return open() && file_->commit();
}

} // namespace data
