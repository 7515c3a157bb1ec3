#pragma once

#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageResult { Ok, Cancel, Yes, No };

// Modal message boxes. The program's own loop keeps dispatching while one is open.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MessageResult show(const std::string& text, const std::string& caption,
                               MessageButtons buttons = MessageButtons::Ok,
                               MessageIcon icon = MessageIcon::None) = 0;
};

} // namespace platform
