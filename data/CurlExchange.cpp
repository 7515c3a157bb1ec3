#include "data/CurlExchange.h"

#include "data/ProxySettings.h"
#include "data/RequestUrl.h"
#include "data/Transport.h"

#include <curl/curl.h>

namespace data {

namespace {
constexpr long kProxyAuthRequired = 407;
constexpr int kProxyAuthResends = 2;
constexpr long kMaxRedirects = 10;
constexpr long kProxyDefaultPort = 80; // for a proxy address without a port
} // namespace

CurlExchange::CurlExchange(const RequestUrl& url, uint32_t connectTimeoutMs) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return;
    curl_ = curl;
    curl_easy_setopt(curl, CURLOPT_URL, CurlUrlOf(url).c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(StallTimeoutSeconds()));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlExchange::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    if (const std::string bundle = CaBundlePath(); !bundle.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, bundle.c_str());

    const ProxySettings proxy = CurrentProxySettings();
    if (proxy.proxyEnabled) {
        std::string address = proxy.proxyAddress;
        if (proxy.proxyPort != 0) {
            // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about
            // "literal" + std::string.
            address += ':';
            address += std::to_string(proxy.proxyPort);
        }
        curl_easy_setopt(curl, CURLOPT_PROXY, address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, kProxyDefaultPort);
        // The configured proxy takes every request, whatever no_proxy says.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        if (!proxy.proxyUserName.empty()) {
            // Separate fields, so that ':', '%' or '@' in a password need no escaping. The
            // first request goes without credentials and the proxy's 407 names the method.
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.proxyUserName.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.proxyPassword.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
            proxyCredentials_ = true;
        }
    }
}

CurlExchange::~CurlExchange() {
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_slist_free_all(headers_);
}

void CurlExchange::usePost(std::string body) {
    if (!curl_)
        return;
    CURL* curl = static_cast<CURL*>(curl_);
    postBody_ = std::move(body);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody_.c_str());
    // A form body carries its type; an empty POST carries no type. No "Expect: 100-continue"
    // round trip for larger bodies.
    headers_ = curl_slist_append(headers_, postBody_.empty()
                                               ? "Content-Type:"
                                               : "Content-type: application/x-www-form-urlencoded");
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
}

void CurlExchange::useHead() {
    if (curl_)
        curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_NOBODY, 1L);
}

void CurlExchange::limitTotalTime(uint32_t ms) {
    if (curl_)
        curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
}

size_t CurlExchange::onBody(char* bytes, size_t size, size_t count, void* self) {
    auto* exchange = static_cast<CurlExchange*>(self);
    const size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(exchange->curl_), CURLINFO_RESPONSE_CODE, &status);
    if (status == kProxyAuthRequired)
        return length; // the proxy's refusal page is not the reply
    return exchange->sink_->take(bytes, length) ? length : 0;
}

bool CurlExchange::replyArrived(int code) const {
    switch (code) {
    case CURLE_OK:
        return true;
    case CURLE_WRITE_ERROR:
        return sink_->full();
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2_STREAM:
        // The connection broke inside the body: what came so far is the reply.
        return status_ > 0;
    default:
        return false;
    }
}

bool CurlExchange::perform(BodySink& sink) {
    if (!curl_)
        return false;
    CURL* curl = static_cast<CURL*>(curl_);
    sink_ = &sink;
    for (int resends = 0;; ++resends) {
        status_ = 0;
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
        if (!replyArrived(code))
            return false;
        if (status_ != kProxyAuthRequired)
            return sink.finish();
        // Still refused: nothing was read, and the exchange counts as failed.
        if (!proxyCredentials_ || resends == kProxyAuthResends)
            return false;
    }
}

} // namespace data
