#pragma once

#include "platform/MessageBox.h"

namespace platform::qt {

class QtMessageBox : public MessageBox {
public:
    MessageResult show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override;
};

} // namespace platform::qt
