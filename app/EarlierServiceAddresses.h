#pragma once

#include "platform/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

// Whether `text` holds an http:// or https:// address on this machine (127.x.x.x, localhost,
// [::1], 0.0.0.0) that does not lie under one of the `kept` base URLs.
bool NamesForeignLoopbackAddress(std::string_view text, const std::vector<std::string>& kept);

// Forgets every value of the settings (plain or encoded) that holds an address on this machine
// other than under `kept`, except the user's own proxy address: such an address was a built-in
// service's of an earlier run, whose port any local user may hold now. Data objects fetch theirs
// anew from the current service. Returns how many values were forgotten.
int ForgetEarlierServiceAddresses(platform::Registry& registry,
                                  const std::vector<std::string>& kept);

} // namespace app
