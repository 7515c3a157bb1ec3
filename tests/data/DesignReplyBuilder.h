// Design replies for tests: every field "0" unless set, links and tabs counted for them.
#pragma once

#include "data/DesignReplies.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace design_test {

// A design reply: fields 0..84 (links and tabs counted by fields 73, 76, 79 follow them).
struct ReplyBuilder {
    std::map<int, std::string> fields;
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::vector<std::string>> leftTabs, topTabs;
    std::string magic = data::kDesignMagic;
    int linkCount = -1; // -1: as many as there are links

    std::string text() const {
        auto field = [this](int i) {
            auto it = fields.find(i);
            return it == fields.end() ? std::string("0") : it->second;
        };
        std::string out = magic;
        auto put = [&out](const std::string& f) { out += "|" + f; };
        for (int i = 0; i <= 72; ++i)
            put(field(i));
        put(std::to_string(linkCount >= 0 ? linkCount : static_cast<int>(links.size())));
        for (const auto& [name, url] : links) {
            put(name);
            put(url);
        }
        for (const auto* tabs : {&leftTabs, &topTabs}) {
            const int base = tabs == &leftTabs ? 74 : 77;
            put(field(base));
            put(field(base + 1));
            put(std::to_string(tabs->size()));
            for (const auto& tab : *tabs)
                for (const auto& f : tab)
                    put(f);
        }
        for (int i = 80; i <= 84; ++i)
            put((i == 82 || i == 83) && !fields.count(i) ? "" : field(i));
        return out;
    }
};

} // namespace design_test
