// vederiv-reg: read and change Nimbolt's settings store from the command line.
#include "platform/Registry.h"
#include "tools/RegTool.h"

#include <iostream>

int main(int argc, char** argv) {
    try {
        platform::Registry registry(platform::Registry::defaultLocations());
        return tools::RunRegTool(registry, std::vector<std::string>(argv + 1, argv + argc),
                                 std::cout, std::cerr);
    } catch (const platform::StoreError& e) {
        std::cerr << "vederiv-reg: " << e.what() << '\n';
        return 1;
    }
}
