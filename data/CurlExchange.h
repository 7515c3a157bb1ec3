#pragma once

#include "data/BodySink.h"

#include <cstdint>
#include <string>

struct curl_slist;

namespace data {

struct RequestUrl;

// One libcurl easy handle set up the way every exchange is: the program's agent, no signals
// (it runs on worker threads), the connect time-out, the stall limit, http and https only,
// redirects followed, and the proxy of the process-wide settings as they are when the handle
// is made. With the proxy off, libcurl takes a proxy from the environment (http_proxy,
// https_proxy, no_proxy), the desktop's preconfigured setting.
class CurlExchange {
public:
    CurlExchange(const RequestUrl& url, uint32_t connectTimeoutMs);
    ~CurlExchange();
    CurlExchange(const CurlExchange&) = delete;
    CurlExchange& operator=(const CurlExchange&) = delete;

    bool valid() const { return curl_ != nullptr; }
    // Send as POST; a non-empty body goes as an URL-encoded form.
    void usePost(std::string body);
    // Ask for the headers only.
    void useHead();
    // Give up when the whole exchange takes longer than this.
    void limitTotalTime(uint32_t ms);

    // Sends the request and hands the body of the reply to `sink`. When a proxy answers 407 and
    // credentials are set, the request goes again, at most twice. True when a reply other than
    // 407 arrived and its body was taken: whole, cut at the sink's limit, or as far as it came
    // when the connection broke after the reply began. False for everything else: no
    // connection, a stall, a sink that could not store, or a proxy that keeps refusing.
    // May be called again on the same handle; the connection is kept when the server allows.
    bool perform(BodySink& sink);
    long status() const { return status_; } // of the last reply, 0 when none arrived

private:
    static size_t onBody(char* bytes, size_t size, size_t count, void* self);
    bool replyArrived(int code) const;

    void* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string postBody_;
    bool proxyCredentials_ = false;
    BodySink* sink_ = nullptr;
    long status_ = 0;
};

} // namespace data
