#include "data/FetchThread.h"

#include "data/Autodial.h"
#include "data/BodySink.h"
#include "data/CurlExchange.h"
#include "data/RequestUrl.h"

#include <optional>

namespace data {

namespace {

// The exchange itself; true when a reply was stored.
bool RunExchange(CFetchRequest& request) {
    // A URL that does not split, or a file mode without a file, fails before any traffic.
    const std::optional<RequestUrl> url = SplitRequestUrl(request.urlText());
    if (!url)
        return false;
    const bool fileMode = request.bufferSize == -1;
    std::string filePath;
    if (fileMode) {
        filePath = request.filePathText();
        if (filePath.empty())
            return false;
    } else if (request.bufferSize < 0) {
        return false;
    }

    CurlExchange exchange(*url, request.connectTimeoutMs);
    if (request.isPost)
        exchange.usePost(request.postData);

    // The status code is not looked at: the body of any reply but a proxy's 407 is the result.
    if (fileMode) {
        FileBody body(filePath, request.fileCheck());
        return exchange.perform(body);
    }
    MemoryBody body(static_cast<size_t>(request.bufferSize));
    if (!exchange.perform(body) || body.text().empty())
        return false;
    std::lock_guard lock(request.responseLock);
    request.response = std::move(body.text());
    return true;
}

} // namespace

int FetchThreadProc(std::shared_ptr<CFetchRequest> request, platform::EventLoop& loop) {
    if (!request)
        return 0;
    const bool suspended = AutodialActive();
    if (suspended)
        SuspendAutodial();

    const bool ok = RunExchange(*request);

    if (loop.isWindow(request->hwndNotify)) {
        const uint32_t msg = ok ? request->msgDone : request->msgFailed;
        if (msg != 0)
            loop.post(request->hwndNotify, msg, static_cast<uintptr_t>(request->notifyParam), 0);
    }
    if (suspended)
        RestoreAutodial();
    return ok ? 0 : 1;
}

platform::Worker StartFetch(const std::shared_ptr<CFetchRequest>& request,
                            platform::EventLoop& loop, platform::ThreadPriority priority) {
    if (request) {
        std::lock_guard lock(request->responseLock);
        request->response.clear();
        ++request->exchangesRunning;
    }
    return loop.startWorker(
        [request, &loop] {
            FetchThreadProc(request, loop);
            if (request)
                --request->exchangesRunning;
        },
        priority, "fetch");
}

} // namespace data
