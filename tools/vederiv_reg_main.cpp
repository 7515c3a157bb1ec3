// vederiv-reg: read and change Nimbolt's settings store from the command line.
#include "platform/Registry.h"
#include "tools/RegTool.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::Registry::Locations locations = platform::Registry::defaultLocations();
    std::unique_ptr<platform::Registry> registry;
    try {
        registry = std::make_unique<platform::Registry>(locations);
    } catch (const platform::StoreError& e) {
        // A store this user may not write (or in a folder he may not write) is still read.
        if (args.empty() || args[0] != "query") {
            std::cerr << "vederiv-reg: " << e.what() << '\n';
            return 1;
        }
        try {
            locations.currentUserReadOnly = true;
            registry = std::make_unique<platform::Registry>(locations);
        } catch (const platform::StoreError& again) {
            std::cerr << "vederiv-reg: " << again.what() << '\n';
            return 1;
        }
    }
    return tools::RunRegTool(*registry, args, std::cout, std::cerr);
}
