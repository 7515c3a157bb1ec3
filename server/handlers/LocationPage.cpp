// The location finder: a search over the place tables by place name or ZIP code, whose answers
// are links that hand the chosen ZIP code to the program (its enter-ZIP page action). The
// design's location-manager address opens it in the location dialog; the Locations tab shows it
// under the current place.
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace vederiv {

namespace {

constexpr std::size_t kMostMatches = 20;

// The page's own file name, for links relative to it: "Location.aspx".
std::string ownName(const std::string& rawPath) {
    const std::size_t slash = rawPath.rfind('/');
    std::string name = slash == std::string::npos ? rawPath : rawPath.substr(slash + 1);
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return "Location.aspx";
    return name.empty() ? "Location.aspx" : name;
}

std::string hiddenField(const ServiceRequest& request, const char* name) {
    const std::string value = fieldOr(request.query, name);
    if (value.empty() || value.size() > 20)
        return {};
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + value + "\">";
}

} // namespace

std::string locationFinder(const ServiceRequest& request, const ServiceContext& context) {
    const std::string page = ownName(request.rawPath);
    std::string query = fieldOr(request.query, "q");
    std::replace(query.begin(), query.end(), '+', ' '); // a form's blanks
    if (query.size() > 60)
        query.resize(60);
    std::string body =
        "<h2>Find a place</h2><form id=\"find\" method=\"get\" action=\"" + escapeHtml(page) +
        "\"><label for=\"q\">Place name or ZIP code </label><input id=\"q\" name=\"q\" "
        "size=\"28\" autofocus value=\"" +
        escapeHtml(query) + "\">" + hiddenField(request, "ZipCode") +
        hiddenField(request, "StationID") + hiddenField(request, "Units") +
        " <button type=\"submit\">Search</button></form>";
    if (query.find_first_not_of(" \t") == std::string::npos)
        return body + "<div class=\"note\">Type the name of a town or city (&quot;Springfield"
                      "&quot;, &quot;Boulder, CO&quot;) or a five-digit ZIP code, then press "
                      "Enter.</div>";
    // "Boulder, CO": the name is searched, the state picks among the answers.
    std::string name = query, state;
    if (const std::size_t comma = query.rfind(','); comma != std::string::npos) {
        name = query.substr(0, comma);
        for (char c : query.substr(comma + 1))
            if (std::isalpha(static_cast<unsigned char>(c)))
                state += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::vector<PlaceMatch> matches =
        context.places.search(name, state.empty() ? kMostMatches : kMostMatches * 50);
    if (!state.empty())
        std::erase_if(matches, [&state](const PlaceMatch& m) {
            return !m.name.ends_with(", " + state) &&
                   m.name.find(", " + state + ",") == std::string::npos;
        });
    if (matches.size() > kMostMatches)
        matches.resize(kMostMatches);
    if (matches.empty()) {
        const bool code =
            query.size() == 5 && query.find_first_not_of("0123456789") == std::string::npos;
        return body + "<div class=\"note\" id=\"nothing\">" +
               (code ? "ZIP code " + escapeHtml(query) + " is not known."
                     : "No place named &quot;" + escapeHtml(query) +
                           "&quot; was found. Try the town's name alone, or its ZIP code.") +
               "</div>";
    }
    body += "<div>Pick your place (Tab to it, then Enter):</div><table id=\"matches\">";
    for (const PlaceMatch& m : matches)
        body += row({"<a href=\"" + escapeHtml(page + "?_TARGET:_BOLT_ACTION_ENTER_ZIP_=" + m.zip) +
                         "\">" + escapeHtml(m.name) + "</a>",
                     "ZIP " + escapeHtml(m.zip), escapeHtml(m.stationId)});
    return body + "</table>";
}

// The design's location-manager address (/LocationManager/...).
ServiceReply replyLocationManagerPage(const ServiceRequest& request,
                                      const ServiceContext& context) {
    std::string head = pageHead("4px 10px");
    const std::string title = "<title>Nimbolt</title>";
    if (const std::size_t at = head.find(title); at != std::string::npos)
        head.replace(at, title.size(), "<title>Nimbolt: find your place</title>");
    return htmlReply(head + locationFinder(request, context));
}

} // namespace vederiv
