#pragma once

#include <string>
#include <utility>

namespace ui {

// The place (ZIP code and station) the design's pages were last asked for. The place in force
// may be set by many hands before the window restarts for it (a page action sets it and opens
// the location dialog, the dialog writes it, a second start hands it over): the restart asks
// this whether the place is new, so a change is seen once, whoever made it.
class PlaceOfPages {
public:
    // Whether this place differs from the one the pages were asked for; it is that one from now.
    bool Changed(const std::string& zip, const std::string& station) {
        std::string place = zip + "/" + station;
        if (place == place_)
            return false;
        place_ = std::move(place);
        return true;
    }

private:
    std::string place_;
};

} // namespace ui
