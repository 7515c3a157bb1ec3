#pragma once

#include <string>

namespace vederiv {

// Text for HTML: & < > " escaped.
std::string escapeHtml(const std::string& text);

// The start of one of the service's small pages, up to and including <body>: its look and the
// padding of its blocks (div).
std::string pageHead(const std::string& padding);

} // namespace vederiv
