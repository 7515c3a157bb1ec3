#pragma once

#include "platform/Image.h"
#include "platform/MemoryCanvas.h"

#include <map>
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
        return std::make_unique<platform::MemoryCanvas>(it->second);
    }

    void add(const std::string& path, const platform::Canvas& picture) {
        platform::MemoryCanvas copy(picture.width(), picture.height());
        copy.copyFrom(picture, {0, 0}, picture.bounds());
        pictures.insert_or_assign(path, std::move(copy));
    }
    void remove(const std::string& path) { pictures.erase(path); }

    std::map<std::string, platform::MemoryCanvas> pictures;
    std::vector<std::string> requests;
};

} // namespace fakes
