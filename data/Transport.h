#pragma once

#include <string>

namespace data {

// Sent with every request.
constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; MSIE 4.0; Win32)";

// Once per process before the first exchange (main and test mains call it): libcurl's global
// set-up, and SIGPIPE ignored so that a peer closing a socket cannot end the program.
void InitTransport();

// An exchange that receives no byte for this many seconds is aborted and fails, so that a
// stalled reply cannot hold its worker for ever. 120 by default; tests shorten it.
void SetStallTimeoutSeconds(int seconds);
int StallTimeoutSeconds();

// Certificates (a PEM file) that https servers are checked against instead of the system's
// bundle, for servers with their own authority; empty = the system's.
void SetCaBundlePath(std::string path);
std::string CaBundlePath();

} // namespace data
