#pragma once

#include "server/model/TableFile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vederiv {

// Where a request's weather comes from: the station and the place texts.
struct Place {
    std::string zip;                // the ZIP code the place was resolved for, or empty
    std::string stationId;          // upper case, "KNYC"
    std::string stationDescription; // "New York City Central Park, NY, United States"
    std::string zoneDescription;    // "New York (Manhattan), New York County, NY, US"
    Position position;              // of the station: where the weather is made
    std::string zoneId;             // upper case forecast zone, "NYZ072", or empty
    // The tables name this ZIP code itself (not a neighbour standing in for it), or the
    // request's own station id: real observations exist only for such places.
    bool zipKnown = false;
    bool stationKnown = false;
    // A ZIP code was asked for that is none: no such code and none beside it in its area. Such
    // a place has no station and no weather; its texts say that the code is not known.
    bool zipUnknown = false;
    std::optional<Position> zipCentroid; // of a known ZIP code: where its forecast is asked for
};

// One answer of a place search.
struct PlaceMatch {
    std::string name; // "Springfield city, IL", "New York (Manhattan), NY" for a ZIP code
    std::string zip;  // the ZIP code to ask for its weather
    std::string stationId;
};

struct PlaceTables;

// US ZIP codes, weather stations and forecast zones. Read from the public-domain tables in
// placeDataFolder (zctas.gz, stations.gz, zones.gz) on first use, shared by every directory
// of the same folder; a small built-in table of large cities stands in when they are missing.
class PlaceDirectory {
public:
    // Without keepTables each new place reads the tables, resolves and lets them go again,
    // remembering the last few places: a service for one user then holds kilobytes, not the
    // ~8 MB of the tables.
    explicit PlaceDirectory(std::string placeDataFolder, bool keepTables = true);
    ~PlaceDirectory();

    // A known station id wins; otherwise the station nearest the ZIP code. A ZIP code the
    // tables do not name takes the numerically nearest known one (ZIP codes run roughly by
    // region) when one of its area lies close by (post office boxes have codes of their own);
    // text that is no ZIP code, or a code far from any, is unknown (Place::zipUnknown). With
    // neither a ZIP code nor a usable station, New York City.
    Place resolve(std::string_view zip, std::string_view stationId) const;

    // Resolves a place ahead of its requests, reading the tables once: with the station given,
    // without one and with the one the tables give it, as a program asks before and after it
    // learnt its station; nothing when a request resolved the place before. (With the tables
    // kept, only reads them.)
    void prepare(std::string_view zip, std::string_view stationId) const;

    // Places whose name starts with `text` (a word of it, without regard to case), or the ZIP
    // code `text`: at most `limit`, each with the ZIP code nearest to it. Reads the tables of
    // places for each search; without them the built-in cities are searched.
    std::vector<PlaceMatch> search(std::string_view text, std::size_t limit) const;

    bool usesInstalledTables() const;

private:
    const PlaceTables& tables() const;
    std::shared_ptr<const PlaceTables> tablesForSearch() const;
    Place resolveAndRelease(std::string_view zip, std::string_view stationId) const;
    void rememberLocked(std::string key, Place place) const; // with resolvedMutex_ held
    static Place resolveIn(const PlaceTables& all, std::string_view zip,
                           std::string_view stationId);

    std::string folder_;
    mutable std::once_flag loaded_;
    mutable std::shared_ptr<const PlaceTables> tables_;
    bool keepTables_ = true;
    mutable std::mutex resolvedMutex_;
    mutable std::vector<std::pair<std::string, Place>> resolved_; // oldest first
};

} // namespace vederiv
