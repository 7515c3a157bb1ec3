#pragma once

namespace data {

// The status the connection check last published, the same for the whole program: 0 the
// servers are reachable, -9 unreachable or not known yet, a positive number a pause in seconds
// the server asks for. Written on the UI thread, read from any thread.
int ConnectionStatus();
void PublishConnectionStatus(int status);

} // namespace data
