#include "data/ConnectionStatus.h"

#include <atomic>

namespace data {

namespace {
constexpr int kUnknown = -9;
std::atomic<int> status{kUnknown};
} // namespace

int ConnectionStatus() {
    return status.load();
}

void PublishConnectionStatus(int value) {
    status.store(value);
}

} // namespace data
