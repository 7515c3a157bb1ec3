/*
 * Checks the kit's input rules without widgets: locationInputProblem returns an empty string for
 * an acceptable ZIP code and station and a complaint otherwise, and locationChoiceOf turns a
 * location-manager link into a ZIP code and station, or nothing.
 */
#include "dlgkit/LocationInput.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationInputTest, AcceptsFiveDigitsAndAShortAlphanumericStation) {
    struct Case {
        const char* zip;
        std::string station;
        bool ok;
    };
    // Accepted: exactly five ASCII digits, and a station of at most 19 ASCII letters or digits in
    // either case, which may be empty; spaces, '|', accented letters and full-width digits are
    // refused.
    const Case cases[] = {
        {"10001", "", true},
        {"00501", "KNYC", true},
        {"10001", std::string(19, 'A'), true},
        {"10001", "kny9", true},
        {"", "", false},
        {"1234", "", false},
        {"123456", "", false},
        {"12a45", "", false},
        {"1234 ", "", false},
        {"１２３４５", "", false}, // full-width digits are not digits for the servers
        {"10001", std::string(20, 'A'), false},
        {"10001", "K NYC", false},
        {"10001", "KNYC|1", false}, // would break the "|"-separated requests and replies
        {"10001", "KNYÇ", false},
    };
    for (const auto& c : cases) {
        const std::string problem = dlgkit::locationInputProblem(c.zip, c.station);
        EXPECT_EQ(problem.empty(), c.ok) << "zip '" << c.zip << "' station '" << c.station << "'";
    }
}

// A link of the location-manager page picks a place by the program's own page actions.
TEST(LocationInputTest, LinksPickAPlaceByTheirLocationAction) {
    struct Case {
        const char* address;
        const char* zip; // nullptr: no place picked
        const char* station = "";
    };
    // Action names match in any case; ENTER_ZIP needs exactly five digits after '=', GO_LIVE needs
    // both _ZIP_ and _STATION_ID_, and the station comes back upper-cased, klax giving KLAX.
    const Case cases[] = {
        {"http://h/LocationManager/Location.aspx?_TARGET:_BOLT_ACTION_ENTER_ZIP_=80302", "80302"},
        {"http://h/l?_target:_bolt_action_enter_zip_=80302&x=1", "80302"},
        {"http://h/l?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=90210;&_STATION_ID_=klax;", "90210",
         "KLAX"},
        {"http://h/l?_TARGET:_BOLT_ACTION_ENTER_ZIP_=8030", nullptr},  // four digits
        {"http://h/l?_TARGET:_BOLT_ACTION_ENTER_ZIP_=8030x", nullptr}, // not a ZIP code
        {"http://h/l?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=90210;", nullptr},
        {"http://h/l?_BOLT_ACTION_ENTER_ZIP_=80302", nullptr}, // no "_TARGET"
        {"http://h/l?_TARGET:_BOLT_ACTION_LIVE_", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto choice = dlgkit::locationChoiceOf(c.address);
        ASSERT_EQ(choice.has_value(), c.zip != nullptr);
        if (choice) {
            EXPECT_EQ(choice->zip, c.zip);
            EXPECT_EQ(choice->station, c.station);
        }
    }
    // carriesLocationAction only looks for a location action, not a valid ZIP code: "=1" still
    // counts.
    EXPECT_TRUE(dlgkit::carriesLocationAction("http://h/l?_TARGET:_BOLT_ACTION_ENTER_ZIP_=1"));
    EXPECT_FALSE(dlgkit::carriesLocationAction("http://h/l?_TARGET:_BOLT_ACTION_MENU_"));
}

} // namespace
