#pragma once

#include <string>
#include <vector>

namespace ui {

// Whether `address` is one of the program's own pages: a file in "<programDir>/Local/", given as
// a "file://" address or as the absolute path, with an optional "?" or "#" part. The name must
// stay inside the folder (no "/", "\", "%" or leading dot).
bool IsOwnLocalPage(const std::string& address, const std::string& programDir);

// Whether a pane may show `address` as its page: an http:// or https:// address, one of the
// program's own pages, or the empty page ("about:blank").
bool MayShowInPane(const std::string& address, const std::string& programDir);

// Whether a pane may load `address` into the page's frame (`mainFrame`) or into a frame inside
// it: the main frame as MayShowInPane; an inner frame also "about:", "data:" and "blob:"
// content. No other file and no other scheme (which the desktop would hand to some program).
bool MayLoadInPane(const std::string& address, bool mainFrame, const std::string& programDir);

// "host:port" of an http:// or https:// address, in lower case with the scheme's port when none
// is given; empty for any other address.
std::string HostPortOf(const std::string& address);

// The servers whose pages may drive the program (run page actions, store and read the keyword
// agent's values): those of the configured hosts and of the server directory.
class OwnHosts {
public:
    // Adds the host of an address; addresses without one are skipped.
    void Add(const std::string& address);
    // Whether `address` is on one of the hosts.
    bool Holds(const std::string& address) const;

private:
    std::vector<std::string> hostPorts_;
};

// Whether a navigation that a page started, from the page at `source` to `target`, may use the
// program: both are pages of its own hosts or its own local pages (a pane without a page counts
// as its own).
bool PageMayDriveProgram(const std::string& source, const std::string& target,
                         const OwnHosts& hosts, const std::string& programDir);

// Whether an address carries anything for the program: a page action ("_TARGET") or the keyword
// agent's markers and placeholders.
bool CarriesProgramMarkers(const std::string& address);

} // namespace ui
