#pragma once

#include "platform/ChoiceDialog.h"

namespace platform::qt {

// Runs a modal choice dialog; the index of the button pressed, or kChoiceClosed.
int runChoiceDialog(const ChoiceDialogContent& content);

} // namespace platform::qt
