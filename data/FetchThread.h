#pragma once

#include "data/FetchRequest.h"
#include "platform/EventLoop.h"

#include <memory>

namespace data {

// One HTTP exchange for the block, run on a worker thread: sends the request, stores the body
// (in `response`, or in the file `filePath` when `bufferSize` is -1) and posts `msgDone` or
// `msgFailed` with wParam `notifyParam` to `hwndNotify` if that target still exists.
// Returns 0 on success and 1 on failure; a null block returns 0 at once.
int FetchThreadProc(std::shared_ptr<CFetchRequest> request, platform::EventLoop& loop);

// How every owner starts an exchange: clears `response`, then runs FetchThreadProc on a worker
// of the loop (Lowest priority; the downloader passes Idle). `url` and `filePath` are written
// before the start; `response` is read in the handler of `msgDone`. The handle's finished()
// tells when the worker has ended.
platform::Worker StartFetch(const std::shared_ptr<CFetchRequest>& request,
                            platform::EventLoop& loop,
                            platform::ThreadPriority priority = platform::ThreadPriority::Lowest);

} // namespace data
