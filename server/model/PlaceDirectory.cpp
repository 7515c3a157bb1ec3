#include "server/model/PlaceDirectory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <malloc.h>
#include <map>
#include <unordered_map>

namespace vederiv {

struct ZipEntry {
    Position centroid;
    std::string station; // lower case, as the tables write ids
    std::string zone;
};

struct StationEntry {
    std::string description;
    std::optional<Position> location;
    std::string zone;
};

struct PlaceTables {
    bool installed = false;
    std::map<int, ZipEntry> zips; // by ZIP number, for the nearest-code search
    std::unordered_map<std::string, StationEntry> stations;
    std::unordered_map<std::string, std::string> zoneDescriptions;
};

namespace {

constexpr int kDefaultZip = 10001;

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<int> zipNumber(std::string_view text) {
    if (text.size() != 5 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A few large cities, for machines without the tables (same values as the tables give).
struct BuiltInPlace {
    int zip;
    double latitude, longitude;
    const char* station;
    const char* stationDescription;
    const char* zone;
    const char* zoneDescription;
};

constexpr BuiltInPlace kBuiltInPlaces[] = {
    {2108, 42.355, -71.064, "kbos", "Boston Logan International, MA, United States", "maz015",
     "Suffolk County, MA, US"},
    {10001, 40.751, -73.997, "knyc", "New York City Central Park, NY, United States", "nyz072",
     "New York (Manhattan), New York County, NY, US"},
    {20001, 38.910, -77.017, "kdca", "Washington National Airport, VA, United States", "dcz001",
     "District of Columbia County, DC, US"},
    {30303, 33.753, -84.390, "katl", "Hartsfield-Jackson Atlanta, GA, United States", "gaz045",
     "De Kalb, DeKalb County, GA, US"},
    {33131, 25.766, -80.185, "kmia", "Miami International Airport, FL, United States", "flz074",
     "Metropolitan Miami Dade, Miami-Dade County, FL, US"},
    {55401, 44.985, -93.270, "kmic", "Crystal Airport, MN, United States", "mnz060",
     "Hennepin County, MN, US"},
    {60601, 41.885, -87.622, "kmdw", "Chicago Midway Airport, IL, United States", "ilz104",
     "Central Cook County, IL, US"},
    {63101, 38.632, -90.191, "kcps", "St Louis Downtown Airport, IL, United States", "moz064",
     "St. Louis City County, MO, US"},
    {75201, 32.788, -96.799, "kdal", "Dallas Love Field, TX, United States", "txz119",
     "Dallas County, TX, US"},
    {80202, 39.752, -104.998, "kbjc", "Broomfield / Jeffco, CO, United States", "coz040",
     "North Douglas County Below 6000 Feet/Denver/West Adams and Arapahoe Counties/East "
     "Broomfield County, Douglas County, CO, US"},
    {85004, 33.452, -112.068, "kphx",
     "Phoenix, Phoenix Sky Harbor International Airport, AZ, United States", "azz543",
     "Central Phoenix, Maricopa County, AZ, US"},
    {90012, 34.066, -118.239, "kcqt", "Los Angeles Usc Campus, CA, United States", "caz548",
     "Los Angeles County San Gabriel Valley, Los Angeles County, CA, US"},
    {94102, 37.780, -122.419, "koak", "Metro Oakland International Airport, CA, United States",
     "caz006", "San Francisco County, CA, US"},
    {96813, 21.316, -157.846, "phnl", "Honolulu International Airport, HI, United States", "hiz033",
     "Honolulu Metro, Honolulu County, HI, US"},
    {98101, 47.611, -122.336, "kbfi", "Seattle Boeing Field, WA, United States", "waz558",
     "Seattle and Vicinity, King County, WA, US"},
    {99501, 61.221, -149.859, "pamr", "Anchorage Merrill Field, AK, United States", "akz101",
     "Anchorage County, AK, US"},
};

// The station's location is taken as the ZIP centroid: the two lie a few kilometres apart.
std::shared_ptr<const PlaceTables> builtInTables() {
    auto tables = std::make_shared<PlaceTables>();
    for (const auto& place : kBuiltInPlaces) {
        Position position{place.latitude, place.longitude};
        tables->zips[place.zip] = ZipEntry{position, place.station, place.zone};
        tables->stations[place.station] =
            StationEntry{place.stationDescription, position, place.zone};
        tables->zoneDescriptions[place.zone] = place.zoneDescription;
    }
    return tables;
}

std::shared_ptr<const PlaceTables> readInstalledTables(const std::string& folder) {
    auto zctas = readCompressedText(folder + "/zctas.gz");
    auto stations = readCompressedText(folder + "/stations.gz");
    auto zones = readCompressedText(folder + "/zones.gz");
    if (!zctas || !stations || !zones)
        return nullptr;
    auto tables = std::make_shared<PlaceTables>();
    tables->installed = true;

    // Sections arrive in order, so the entry being filled is remembered across its lines.
    ZipEntry* zip = nullptr;
    std::string_view zipSection;
    forEachTableEntry(*zctas,
                      [&](std::string_view section, std::string_view key, std::string_view value) {
                          if (section != zipSection) {
                              zipSection = section;
                              auto number = zipNumber(section);
                              zip = number ? &tables->zips[*number] : nullptr;
                          }
                          if (!zip)
                              return;
                          if (key == "centroid")
                              zip->centroid = parseRadianPair(value).value_or(Position{});
                          else if (key == "station")
                              zip->station = parseQuotedName(value);
                          else if (key == "zone")
                              zip->zone = parseQuotedName(value);
                      });

    StationEntry* station = nullptr;
    std::string_view stationSection;
    forEachTableEntry(*stations,
                      [&](std::string_view section, std::string_view key, std::string_view value) {
                          if (section != stationSection) {
                              stationSection = section;
                              station = &tables->stations[std::string(section)];
                          }
                          if (key == "description")
                              station->description = value;
                          else if (key == "location")
                              station->location = parseRadianPair(value);
                          else if (key == "zone")
                              station->zone = parseQuotedName(value);
                      });

    forEachTableEntry(*zones,
                      [&](std::string_view section, std::string_view key, std::string_view value) {
                          if (key == "description")
                              tables->zoneDescriptions[std::string(section)] = value;
                      });

    std::erase_if(tables->zips, [](const auto& item) { return item.second.station.empty(); });
    if (tables->zips.empty())
        return nullptr;
    return tables;
}

// One load per folder for the whole process: tests start many services.
std::shared_ptr<const PlaceTables> sharedTables(const std::string& folder) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const PlaceTables>> loaded;
    std::lock_guard lock(mutex);
    auto& tables = loaded[folder];
    if (!tables) {
        tables = readInstalledTables(folder);
        if (!tables)
            tables = builtInTables();
    }
    return tables;
}

const ZipEntry* nearestZip(const PlaceTables& tables, int zip) {
    if (tables.zips.empty())
        return nullptr;
    auto above = tables.zips.lower_bound(zip);
    auto chosen = above;
    if (above == tables.zips.end()) {
        chosen = std::prev(above);
    } else if (above->first != zip && above != tables.zips.begin()) {
        auto below = std::prev(above);
        if (zip - below->first <= above->first - zip)
            chosen = below;
    }
    return &chosen->second;
}

std::string zoneDescriptionOf(const PlaceTables& tables, const std::string& zone) {
    auto found = tables.zoneDescriptions.find(zone);
    return found == tables.zoneDescriptions.end() ? std::string{} : found->second;
}

// Tables installed: a code the tables do not name stands for its nearest neighbour only when
// one of its own area (the first three digits) lies this close; post office boxes and firms
// have codes of their own between those of the areas around them.
constexpr int kStandInDistance = 20;

bool standsIn(const PlaceTables& tables, int zip) {
    if (!tables.installed || tables.zips.count(zip))
        return true;
    auto above = tables.zips.lower_bound(zip);
    auto close = [zip](int other) {
        return other / 100 == zip / 100 && std::abs(other - zip) <= kStandInDistance;
    };
    if (above != tables.zips.end() && close(above->first))
        return true;
    return above != tables.zips.begin() && close(std::prev(above)->first);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// "Abbeville city, AL" as people say it: "Abbeville, AL". Counties keep their word.
std::string placeName(std::string_view description) {
    std::string name(description);
    const std::size_t comma = name.rfind(", ");
    std::string head = name.substr(0, comma);
    const std::string tail = comma == std::string::npos ? "" : name.substr(comma);
    for (const char* kind :
         {" city and borough", " city", " town", " village", " CDP", " CCD", " borough",
          " municipality", " township", " comunidad", " zona urbana"}) {
        const std::string_view k(kind);
        if (head.size() > k.size() && head.ends_with(k)) {
            head.resize(head.size() - k.size());
            break;
        }
    }
    return head + tail;
}

// "New York (Manhattan), New York County, NY, US" without its country.
std::string shortDescription(const std::string& description) {
    return description.ends_with(", US") ? description.substr(0, description.size() - 4)
                                         : description;
}

std::optional<std::pair<int, const ZipEntry*>> nearestZipTo(const PlaceTables& tables,
                                                            const Position& where) {
    std::optional<std::pair<int, const ZipEntry*>> best;
    double bestDistance = 0;
    const double shrink = std::cos(where.latitude * 3.14159265358979 / 180);
    for (const auto& [number, entry] : tables.zips) {
        const double north = entry.centroid.latitude - where.latitude;
        const double east = (entry.centroid.longitude - where.longitude) * shrink;
        const double distance = north * north + east * east;
        if (!best || distance < bestDistance) {
            best = std::make_pair(number, &entry);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

PlaceDirectory::PlaceDirectory(std::string placeDataFolder, bool keepTables)
    : folder_(std::move(placeDataFolder)), keepTables_(keepTables) {}

PlaceDirectory::~PlaceDirectory() = default;

const PlaceTables& PlaceDirectory::tables() const {
    std::call_once(loaded_, [this] { tables_ = sharedTables(folder_); });
    return *tables_;
}

bool PlaceDirectory::usesInstalledTables() const {
    return tables().installed;
}

Place PlaceDirectory::resolve(std::string_view zip, std::string_view stationId) const {
    if (!keepTables_)
        return resolveAndRelease(zip, stationId);
    return resolveIn(tables(), zip, stationId);
}

namespace {

std::string placeKey(std::string_view zip, std::string_view stationId) {
    return std::string(zip) + "|" + std::string(stationId);
}

} // namespace

Place PlaceDirectory::resolveAndRelease(std::string_view zip, std::string_view stationId) const {
    std::lock_guard lock(resolvedMutex_);
    const std::string key = placeKey(zip, stationId);
    for (const auto& [known, place] : resolved_)
        if (known == key)
            return place;
    Place place;
    {
        std::shared_ptr<const PlaceTables> loaded = readInstalledTables(folder_);
        if (!loaded)
            loaded = builtInTables();
        place = resolveIn(*loaded, zip, stationId);
    }
    // The tables and the text they were read from are gone: hand the pages back.
    malloc_trim(0);
    rememberLocked(key, place);
    return place;
}

void PlaceDirectory::prepare(std::string_view zip, std::string_view stationId) const {
    if (keepTables_) {
        tables();
        return;
    }
    std::lock_guard lock(resolvedMutex_);
    // A request that came first resolved it already: reading the tables again would only cost.
    const std::string asked = placeKey(zip, stationId);
    for (const auto& [known, place] : resolved_)
        if (known == asked)
            return;
    {
        std::shared_ptr<const PlaceTables> loaded = readInstalledTables(folder_);
        if (!loaded)
            loaded = builtInTables();
        const Place asked = resolveIn(*loaded, zip, stationId);
        rememberLocked(placeKey(zip, stationId), asked);
        for (const std::string& station : {std::string(), asked.stationId}) {
            if (station != stationId)
                rememberLocked(placeKey(zip, station), resolveIn(*loaded, zip, station));
        }
    }
    malloc_trim(0);
}

void PlaceDirectory::rememberLocked(std::string key, Place place) const {
    for (auto& [known, kept] : resolved_) {
        if (known == key) {
            kept = std::move(place);
            return;
        }
    }
    constexpr size_t kKept = 16; // one user's places: the ZIP code, with and without station
    if (resolved_.size() == kKept)
        resolved_.erase(resolved_.begin());
    resolved_.emplace_back(std::move(key), std::move(place));
}

Place PlaceDirectory::resolveIn(const PlaceTables& all, std::string_view zip,
                                std::string_view stationId) {
    Place place;

    const ZipEntry* zipEntry = nullptr;
    bool zipUnknown = false;
    if (auto number = zipNumber(zip); number && standsIn(all, *number)) {
        zipEntry = nearestZip(all, *number);
        place.zip = std::string(zip);
        if (zipEntry && all.zips.count(*number)) {
            place.zipKnown = true;
            place.zipCentroid = zipEntry->centroid;
        }
    } else if (!zip.empty()) {
        zipUnknown = true;
    }

    const StationEntry* station = nullptr;
    std::string stationKey = lowerCase(stationId);
    if (auto found = all.stations.find(stationKey);
        !stationKey.empty() && found != all.stations.end() && found->second.location) {
        station = &found->second;
        place.stationKnown = true;
    }
    if (!station && zipUnknown) {
        // No stand-in: another place's weather under this code would mislead.
        const bool digits = zipNumber(zip).has_value();
        place.zip = digits ? std::string(zip) : std::string{};
        place.zipUnknown = true;
        place.stationDescription = "Unknown ZIP code" + (digits ? " " + place.zip : "");
        place.zoneDescription = place.stationDescription;
        return place;
    }
    if (!station) {
        if (!zipEntry)
            zipEntry = nearestZip(all, kDefaultZip);
        if (!zipEntry)
            return place;
        stationKey = zipEntry->station;
        auto found = all.stations.find(stationKey);
        if (found != all.stations.end())
            station = &found->second;
    }

    place.stationId = upperCase(stationKey);
    place.stationDescription = station ? station->description : place.stationId;
    place.position = station && station->location ? *station->location
                     : zipEntry                   ? zipEntry->centroid
                                                  : Position{};
    // The place line names the ZIP code's zone, or the station's when no ZIP code was given.
    std::string zone = zipEntry && !place.zip.empty() ? zipEntry->zone
                       : station                      ? station->zone
                                                      : std::string{};
    place.zoneDescription = zoneDescriptionOf(all, zone);
    place.zoneId = upperCase(zone);
    return place;
}

std::shared_ptr<const PlaceTables> PlaceDirectory::tablesForSearch() const {
    if (keepTables_) {
        tables();
        return tables_;
    }
    std::shared_ptr<const PlaceTables> loaded = readInstalledTables(folder_);
    return loaded ? loaded : builtInTables();
}

std::vector<PlaceMatch> PlaceDirectory::search(std::string_view text, std::size_t limit) const {
    std::vector<PlaceMatch> out;
    const std::string query = lowerCase(trimmed(text));
    if (limit == 0 || query.size() < 2 || query.size() > 60)
        return out;
    const std::shared_ptr<const PlaceTables> all = tablesForSearch();
    if (zipNumber(query)) {
        const Place place = resolveIn(*all, query, "");
        if (place.zipKnown)
            out.push_back(
                PlaceMatch{shortDescription(place.zoneDescription), place.zip, place.stationId});
        return out;
    }
    struct Found {
        bool atStart; // the name starts with the text, not only a later word
        std::string name;
        Position centroid;
    };
    std::vector<Found> found;
    auto consider = [&](std::string_view description, const Position& centroid) {
        const std::string name = placeName(description);
        const std::string lower = lowerCase(name);
        const std::size_t at = lower.find(query);
        if (at == std::string::npos)
            return;
        bool wordStart = at == 0;
        for (std::size_t from = at; !wordStart && from != std::string::npos;
             from = lower.find(query, from + 1))
            wordStart = !std::isalnum(static_cast<unsigned char>(lower[from - 1]));
        if (wordStart)
            found.push_back(Found{at == 0, name, centroid});
    };
    if (auto places = all->installed ? readCompressedText(folder_ + "/places.gz") : std::nullopt) {
        std::string description;
        std::optional<Position> centroid;
        std::string_view section;
        auto flush = [&] {
            if (!description.empty() && centroid)
                consider(description, *centroid);
            description.clear();
            centroid.reset();
        };
        forEachTableEntry(*places, [&](std::string_view sectionName, std::string_view key,
                                       std::string_view value) {
            if (sectionName != section) {
                flush();
                section = sectionName;
            }
            if (key == "description")
                description = value;
            else if (key == "centroid")
                centroid = parseRadianPair(value);
        });
        flush();
    } else {
        for (const auto& [number, entry] : all->zips)
            consider(zoneDescriptionOf(*all, entry.zone), entry.centroid);
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.atStart != b.atStart ? a.atStart : a.name < b.name;
    });
    for (const Found& f : found) {
        if (out.size() == limit)
            break;
        const auto nearest = nearestZipTo(*all, f.centroid);
        if (!nearest)
            continue;
        char code[8];
        std::snprintf(code, sizeof code, "%05d", nearest->first);
        const bool repeated = std::any_of(out.begin(), out.end(), [&](const PlaceMatch& m) {
            return m.name == f.name && m.zip == code;
        });
        if (!repeated)
            out.push_back(PlaceMatch{f.name, code, upperCase(nearest->second->station)});
    }
    return out;
}

} // namespace vederiv
