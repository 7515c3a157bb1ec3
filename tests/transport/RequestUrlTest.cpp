/*
 * Table tests for SplitRequestUrl and CurlUrlOf. A URL is split, then rebuilt as the URL libcurl
 * is asked for, with the port always written out. The cases cover default ports 80 and 443, a
 * lower-cased scheme, backslashes turned into slashes, a missing scheme read as http, and
 * percent-encoding of bytes not allowed raw. A URL with no slash after the host, no double slash,
 * or nothing after it does not split.
 */
#include "data/RequestUrl.h"

#include <gtest/gtest.h>

namespace {

using data::CurlUrlOf;
using data::SplitRequestUrl;

struct SplitCase {
    const char* name;
    const char* url;
    bool splits;
    const char* curlUrl; // what libcurl is asked for
};

class SplitRequestUrlTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRequestUrlTable, GivesHostPortAndObject) {
    const SplitCase& c = GetParam();
    auto split = SplitRequestUrl(c.url);
    // For cases that do not split, curlUrl is empty and never compared.
    ASSERT_EQ(split.has_value(), c.splits);
    if (split) {
        EXPECT_EQ(CurlUrlOf(*split), c.curlUrl);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, SplitRequestUrlTable,
    ::testing::Values(
        SplitCase{"ExplicitPort", "http://h.example:8470/a/b.asp?x=1", true,
                  "http://h.example:8470/a/b.asp?x=1"},
        SplitCase{"NoPortMeans80", "http://h.example/a?x", true, "http://h.example:80/a?x"},
        SplitCase{"HttpsDefaultsTo443", "https://h.example/a", true, "https://h.example:443/a"},
        SplitCase{"HttpsKeepsExplicitPort", "HTTPS://h.example:8443/a", true,
                  "https://h.example:8443/a"},
        SplitCase{"PortThatIsNoNumberMeansDefault", "http://h.example:x/a", true,
                  "http://h.example:80/a"},
        SplitCase{"Backslashes", "http:\\\\h.example:81\\dir\\f.htm", true,
                  "http://h.example:81/dir/f.htm"},
        SplitCase{"NoSchemeIsPlainHttp", "//h.example/a", true, "http://h.example:80/a"},
        SplitCase{"BytesNotAllowedRawAreEncoded", "http://h/a b#c\xc3\xa9", true,
                  "http://h:80/a%20b%23c%C3%A9"},
        SplitCase{"NoSlashAfterHost", "http://h.example:8470", false, ""},
        SplitCase{"NoDoubleSlash", "http:h.example/a", false, ""},
        SplitCase{"NothingAfterDoubleSlash", "http://", false, ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
