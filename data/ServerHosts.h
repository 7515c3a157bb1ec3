#pragma once

#include <map>
#include <string>

namespace data {

// Base URLs ("http://host:port", no trailing slash) of the servers the program talks to.
struct ServerHosts {
    std::string command;        // directory and connection check
    std::string design;         // design data, skin pictures, announcements
    std::string data;           // live observations, forecast, warnings
    std::string forecastImages; // forecast condition icons
    std::string pages;          // dialog and upgrade pages
    std::string website;        // the product's web site

    // Why the configuration was refused (it names the place and the address); empty when
    // every address it gave is usable. A refused configuration is not used at all.
    std::string error;

    bool complete() const;
    // Fills every empty kind with `base`.
    void fillMissing(const std::string& base);
};

// Reads "hosts.ini": lines "kind = URL" with the kinds command, design, data,
// forecast_images, pages, website (an optional "[hosts]" header, "#" and ";" comments).
// Unknown kinds are ignored; a trailing "/" is dropped. An address that is not http:// or
// https:// with a host sets `error`.
ServerHosts ParseHostsIni(const std::string& text);

// Empty when `url` is an http:// or https:// address with a host, else why not.
std::string CheckHostUrl(const std::string& url);

// Where the hosts come from: $NIMBOLT_SERVER for all kinds at once, else "hosts.ini" in
// `programDir`; kinds still empty are left for the embedded service.
ServerHosts ConfiguredHosts(const std::string& programDir);

// The hosts in use by this process.
ServerHosts& Hosts();

} // namespace data
