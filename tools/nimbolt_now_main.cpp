// nimbolt-now: the reading Nimbolt stored last, for status bars and panel applets.
#include "platform/Clock.h"
#include "tools/NowCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const platform::SystemClock clock;
    return tools::RunNowFeed(args, std::cout, std::cerr, clock, tools::DefaultStoreFile());
}
