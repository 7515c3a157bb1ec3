#include "dlgkit/LocationInput.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationInputTest, AcceptsFiveDigitsAndAShortAlphanumericStation) {
    struct Case {
        const char* zip;
        std::string station;
        bool ok;
    };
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

} // namespace
