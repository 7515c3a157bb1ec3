#include "ui/PageOrigins.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

bool IsEmptyPage(const std::string& address) {
    return address.empty() || Lower(address) == "about:blank";
}

} // namespace

bool MayLoadInPane(const std::string& address, bool mainFrame, const std::string& programDir) {
    if (MayShowInPane(address, programDir))
        return true;
    return !mainFrame && (StartsWithNoCase(address, "about:") ||
                          StartsWithNoCase(address, "data:") || StartsWithNoCase(address, "blob:"));
}

bool IsOwnLocalPage(const std::string& address, const std::string& programDir) {
    if (programDir.empty())
        return false;
    const std::string folder = programDir + "/Local/";
    std::string rest;
    if (address.rfind("file://" + folder, 0) == 0)
        rest = address.substr(7 + folder.size());
    else if (address.rfind(folder, 0) == 0)
        rest = address.substr(folder.size());
    else
        return false;
    const std::string name = rest.substr(0, rest.find_first_of("?#"));
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7F && c != '/' && c != '\\' && c != '%';
    });
}

bool MayShowInPane(const std::string& address, const std::string& programDir) {
    return !HostPortOf(address).empty() || IsOwnLocalPage(address, programDir) ||
           IsEmptyPage(address);
}

std::string HostPortOf(const std::string& address) {
    std::string rest;
    std::string port;
    if (StartsWithNoCase(address, "http://")) {
        rest = address.substr(7);
        port = "80";
    } else if (StartsWithNoCase(address, "https://")) {
        rest = address.substr(8);
        port = "443";
    } else {
        return {};
    }
    std::string authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1); // user information is no part of the host
    std::string host = authority;
    if (const size_t colon = authority.rfind(':');
        colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        host = authority.substr(0, colon);
        if (colon + 1 < authority.size())
            port = authority.substr(colon + 1);
    }
    if (host.empty())
        return {};
    return Lower(host) + ":" + port;
}

void OwnHosts::Add(const std::string& address) {
    const std::string hostPort = HostPortOf(address);
    if (!hostPort.empty() &&
        std::find(hostPorts_.begin(), hostPorts_.end(), hostPort) == hostPorts_.end())
        hostPorts_.push_back(hostPort);
}

bool OwnHosts::Holds(const std::string& address) const {
    const std::string hostPort = HostPortOf(address);
    return !hostPort.empty() &&
           std::find(hostPorts_.begin(), hostPorts_.end(), hostPort) != hostPorts_.end();
}

bool PageMayDriveProgram(const std::string& source, const std::string& target,
                         const OwnHosts& hosts, const std::string& programDir) {
    auto own = [&](const std::string& address) {
        return hosts.Holds(address) || IsOwnLocalPage(address, programDir);
    };
    return (IsEmptyPage(source) || own(source)) && own(target);
}

bool CarriesProgramMarkers(const std::string& address) {
    const std::string upper = [&] {
        std::string u = address;
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }();
    if (upper.find("_TARGET") != std::string::npos || upper.find("_KWS_") != std::string::npos ||
        upper.find("_KRS_") != std::string::npos)
        return true;
    const size_t first = address.find("$$");
    return first != std::string::npos && address.find("$$", first + 1) != std::string::npos;
}

} // namespace ui
