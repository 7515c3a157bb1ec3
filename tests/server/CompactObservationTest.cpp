/*
 * Checks the compact observation reply against the full observation reply of the same instant, and
 * checks that the wind samples it carries change as the fixture's clock moves on. Both tests use
 * the ServiceTest fixture's helpers compactObservation, observation and splitFields, and its clock
 * value now, which each poll advances by the interval the reply asks for.
 */
#include "ServiceFixture.h"

#include <set>

namespace vederiv::test {
namespace {

using CompactObservationTest = ServiceTest;

TEST_F(CompactObservationTest, AgreesWithTheFullReplyOfTheSameInstant) {
    for (const char* query : {"ZipCode=10001&StationID=&Units=0", "ZipCode=98101&Units=1"}) {
        SCOPED_TRACE(query);
        std::string body = compactObservation(query);
        EXPECT_LE(body.size(), 1000u);
        auto compact = splitFields(body);
        // The compact reply has tag "2" in field 0, five readings in fields 1 to 5, the poll
        // interval in field 7 and the sample count in field 8, then that many triples from field
        // 9; a count of 3, for example, gives 9 + 9 = 18 fields.
        ASSERT_GE(compact.size(), 9u) << body;
        EXPECT_EQ(compact[0], "2");
        int count = std::stoi(compact[8]);
        EXPECT_TRUE(count >= 1 && count <= 20) << count;
        EXPECT_EQ(compact.size(), 9u + 3u * static_cast<std::size_t>(count)) << body;
        EXPECT_GT(std::stoi(compact[7]), 0) << "poll interval";
        for (const auto& field : compact)
            EXPECT_LE(field.size(), 30u);

        auto full = splitFields(observation(query));
        ASSERT_EQ(full.size(), 43u);
        // temperature, gust direction and speed, high, low: readings 2, 5, 6, 11, 12
        const std::size_t fullIndex[] = {2, 5, 6, 11, 12};
        // Field 0 of the full reply precedes its readings, so reading n sits at full[1 + n].
        for (std::size_t i = 0; i < std::size(fullIndex); ++i)
            EXPECT_EQ(compact[1 + i], full[1 + fullIndex[i]]) << "reading " << fullIndex[i];
        // The last sample is the wind of this instant.
        EXPECT_EQ(compact[compact.size() - 3], full[1 + 3]);
        EXPECT_EQ(compact[compact.size() - 2], full[1 + 4]);
    }
}

TEST_F(CompactObservationTest, WindWandersFromPollToPoll) {
    std::set<std::string> directions;
    for (int poll = 0; poll < 10; ++poll) {
        auto fields = splitFields(compactObservation("ZipCode=10001&Units=0"));
        ASSERT_GE(fields.size(), 12u);
        int interval = std::stoi(fields[7]);
        // i + 2 < size stops at the last complete triple; the first field of each triple is a
        // direction in degrees.
        for (std::size_t i = 9; i + 2 < fields.size(); i += 3) {
            int degrees = std::stoi(fields[i]);
            EXPECT_TRUE(degrees >= 0 && degrees < 360);
            directions.insert(fields[i]);
        }
        // Moving the clock by the interval makes each poll a later instant; over ten polls, more
        // than five distinct directions must appear.
        now += interval;
    }
    EXPECT_GT(directions.size(), 5u);
}

} // namespace
} // namespace vederiv::test
