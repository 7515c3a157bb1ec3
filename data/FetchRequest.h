#pragma once

#include "platform/EventLoop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace data {

// Completion messages of a request block unless its owner sets others.
constexpr uint32_t kMsgFetchDone = 32870;   // 0x8066
constexpr uint32_t kMsgFetchFailed = 32871; // 0x8067

// One HTTP exchange's order and result. A data object owns its blocks through
// std::shared_ptr; the worker of an exchange holds another reference, so a block outlives an
// owner that goes away while its worker still hangs. While a worker runs, only `url`,
// `filePath`, `acceptFile` (under urlLock) and `response` (under responseLock) may be touched.
struct CFetchRequest {
    platform::TargetId hwndNotify = 0; // receives the completion message; 0 = nobody
    std::string url;                   // scheme "//" host [":" port] path and query
    std::string filePath;              // destination in file mode
    // In file mode: the file is kept only when this accepts its first bytes (unset: always).
    std::function<bool(std::string_view firstBytes)> acceptFile;
    std::string response; // reply body in memory mode
    uint32_t connectTimeoutMs = 60000;
    int32_t notifyParam = 0;              // wParam of the completion message
    int32_t bufferSize = 6096;            // largest body kept in memory; -1 = file mode
    uint32_t msgDone = kMsgFetchDone;     // 0 = post nothing on success
    uint32_t msgFailed = kMsgFetchFailed; // 0 = post nothing on failure
    int32_t ownerValue1 = 0;              // never read by the transport
    int32_t ownerValue2 = 0;
    bool isPost = false;
    std::string postData; // URL-encoded form body
    std::mutex responseLock;
    std::mutex urlLock;
    std::atomic<int> exchangesRunning{0}; // workers started on this block and not yet ended

    void setUrl(std::string text) {
        std::lock_guard lock(urlLock);
        url = std::move(text);
    }
    void setFilePath(std::string path, std::function<bool(std::string_view)> accept = nullptr) {
        std::lock_guard lock(urlLock);
        filePath = std::move(path);
        acceptFile = std::move(accept);
    }
    std::string urlText() {
        std::lock_guard lock(urlLock);
        return url;
    }
    std::string filePathText() {
        std::lock_guard lock(urlLock);
        return filePath;
    }
    std::function<bool(std::string_view)> fileCheck() {
        std::lock_guard lock(urlLock);
        return acceptFile;
    }
    std::string responseText() {
        std::lock_guard lock(responseLock);
        return response;
    }
};

} // namespace data
