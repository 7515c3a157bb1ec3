#include "data/ServerHosts.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace data {

namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::string CheckHostUrl(const std::string& url) {
    for (const std::string scheme : {"http://", "https://"}) {
        if (!startsWithNoCase(url, scheme))
            continue;
        const std::string rest = url.substr(scheme.size());
        const std::string host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty() || host.find_first_of(" \t") != std::string::npos)
            return "the address has no usable host";
        return {};
    }
    return "only http:// and https:// addresses are accepted";
}

bool ServerHosts::complete() const {
    return !command.empty() && !design.empty() && !data.empty() && !forecastImages.empty() &&
           !pages.empty() && !website.empty();
}

void ServerHosts::fillMissing(const std::string& base) {
    for (std::string* kind : {&command, &design, &data, &forecastImages, &pages, &website})
        if (kind->empty())
            *kind = withoutTrailingSlash(base);
}

ServerHosts ParseHostsIni(const std::string& text) {
    ServerHosts hosts;
    const std::map<std::string, std::string*> kinds = {
        {"command", &hosts.command}, {"design", &hosts.design},
        {"data", &hosts.data},       {"forecast_images", &hosts.forecastImages},
        {"pages", &hosts.pages},     {"website", &hosts.website}};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string kind = trim(line.substr(0, equals));
        auto it = kinds.find(kind);
        if (it == kinds.end())
            continue;
        const std::string url = withoutTrailingSlash(trim(line.substr(equals + 1)));
        if (const std::string why = CheckHostUrl(url); !why.empty() && hosts.error.empty())
            hosts.error = kind + " = " + url + ": " + why;
        *it->second = url;
    }
    return hosts;
}

ServerHosts ConfiguredHosts(const std::string& programDir) {
    if (const char* all = std::getenv("NIMBOLT_SERVER"); all && *all) {
        ServerHosts hosts;
        if (const std::string why = CheckHostUrl(all); !why.empty()) {
            hosts.error = std::string("NIMBOLT_SERVER=") + all + ": " + why;
            return hosts;
        }
        hosts.fillMissing(all);
        return hosts;
    }
    std::ifstream in(programDir + "/hosts.ini");
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    ServerHosts hosts = ParseHostsIni(text.str());
    if (!hosts.error.empty())
        hosts.error = programDir + "/hosts.ini: " + hosts.error;
    return hosts;
}

ServerHosts& Hosts() {
    static ServerHosts hosts;
    return hosts;
}

} // namespace data
