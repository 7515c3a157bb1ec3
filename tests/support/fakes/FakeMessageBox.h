#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

namespace fakes {

// Answers message boxes from a script (Ok when it is empty) and records each one.
class FakeMessageBox : public platform::MessageBox {
public:
    struct Shown {
        std::string text;
        std::string caption;
        platform::MessageButtons buttons;
        platform::MessageIcon icon;
    };

    platform::MessageResult show(const std::string& text, const std::string& caption,
                                 platform::MessageButtons buttons,
                                 platform::MessageIcon icon) override {
        shown.push_back({text, caption, buttons, icon});
        if (answers.empty())
            return platform::MessageResult::Ok;
        const platform::MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<platform::MessageResult> answers;
    std::vector<Shown> shown;
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            out.push_back(s.text);
        return out;
    }
};

} // namespace fakes
