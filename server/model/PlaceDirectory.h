#pragma once

#include "server/model/TableFile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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
    std::optional<Position> zipCentroid; // of a known ZIP code: where its forecast is asked for
};

struct PlaceTables;

// US ZIP codes, weather stations and forecast zones. Read from the public-domain tables in
// placeDataFolder (zctas.gz, stations.gz, zones.gz) on first use, shared by every directory
// of the same folder; a small built-in table of large cities stands in when they are missing.
class PlaceDirectory {
public:
    explicit PlaceDirectory(std::string placeDataFolder);
    ~PlaceDirectory();

    // A known station id wins; otherwise the station nearest the ZIP code. An unknown ZIP code
    // takes the numerically nearest known one (ZIP codes run roughly by region); with neither
    // a usable station nor ZIP code, New York City.
    Place resolve(std::string_view zip, std::string_view stationId) const;

    bool usesInstalledTables() const;

private:
    const PlaceTables& tables() const;

    std::string folder_;
    mutable std::once_flag loaded_;
    mutable std::shared_ptr<const PlaceTables> tables_;
};

} // namespace vederiv
