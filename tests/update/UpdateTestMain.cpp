#include "data/Transport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    data::InitTransport();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
