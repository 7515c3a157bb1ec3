#pragma once

#include "platform/Image.h"
#include "platform/MemoryCanvas.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

// Pictures by file name, as a test provides them; any other name does not decode.
class FakeImageDecoder : public platform::ImageDecoder {
public:
    std::unique_ptr<platform::Canvas> decodeFile(const std::string& path) override {
        requests.push_back(path);
        auto it = pictures.find(path);
        if (it == pictures.end())
            return nullptr;
        return std::make_unique<Decoded>(it->second, path, held_);
    }
    // A decoding asked for ahead is only noted: decodeFile decodes when the picture is used.
    void decodeAhead(const std::string& path) override { aheadRequests.push_back(path); }
    // How many pictures decoded from `path` the program still holds with their pixels.
    size_t held(const std::string& path) const {
        size_t n = 0;
        for (const Decoded* picture : *held_)
            n += picture->path == path && picture->holdsPixels();
        return n;
    }

    void add(const std::string& path, const platform::Canvas& picture) {
        platform::MemoryCanvas copy(picture.width(), picture.height());
        copy.copyFrom(picture, {0, 0}, picture.bounds());
        pictures.insert_or_assign(path, std::move(copy));
    }
    void remove(const std::string& path) { pictures.erase(path); }

    std::map<std::string, platform::MemoryCanvas> pictures;
    std::vector<std::string> requests;
    std::vector<std::string> aheadRequests;

private:
    // A decoded picture that is listed while it lives (the list outlives the decoder).
    struct Decoded : platform::MemoryCanvas {
        using List = std::vector<const Decoded*>;
        Decoded(const platform::MemoryCanvas& picture, std::string from, std::shared_ptr<List> list)
            : MemoryCanvas(picture), path(std::move(from)), list_(std::move(list)) {
            list_->push_back(this);
        }
        ~Decoded() override { std::erase(*list_, this); }
        Decoded(const Decoded&) = delete;
        Decoded& operator=(const Decoded&) = delete;
        std::string path;
        std::shared_ptr<List> list_;
    };
    std::shared_ptr<Decoded::List> held_ = std::make_shared<Decoded::List>();
};

} // namespace fakes
