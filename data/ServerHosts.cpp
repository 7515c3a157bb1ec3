#include "data/ServerHosts.h"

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

} // namespace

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
        auto it = kinds.find(trim(line.substr(0, equals)));
        if (it != kinds.end())
            *it->second = withoutTrailingSlash(trim(line.substr(equals + 1)));
    }
    return hosts;
}

ServerHosts ConfiguredHosts(const std::string& programDir) {
    if (const char* all = std::getenv("NIMBOLT_SERVER"); all && *all) {
        ServerHosts hosts;
        hosts.fillMissing(all);
        return hosts;
    }
    std::ifstream in(programDir + "/hosts.ini");
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    return ParseHostsIni(text.str());
}

ServerHosts& Hosts() {
    static ServerHosts hosts;
    return hosts;
}

} // namespace data
