#include "data/SerialLink.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>

namespace data {

namespace {

constexpr size_t kMaxRecord = 400;
constexpr double kTemperatureScale = 118.60465;
constexpr double kHumidityDivisor = 25.612244897959183;

// The text's leading number in the C locale, as a 32-bit float ("72F" → 72, "--" → 0).
float LeadingNumber(const std::string& text) {
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return static_cast<float>(strtod_l(text.c_str(), nullptr, cLocale));
}

// Truncated toward zero; a value beyond 32 bits (or not a number) is held at the edge.
int64_t Truncate(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(std::trunc(value < lo ? lo : value > hi ? hi : value));
}

struct Scale {
    int position; // -1: constant
    double (*formula)(double x);
    bool wrap; // a negative result has 65535 added
    int constant;
};

// clang-format off
const Scale kScales[22] = {
    {27, [](double x) { return (x + 15) * kTemperatureScale; }, true, 0},
    {2,  [](double x) { return (x + 15) * kTemperatureScale; }, true, 0},
    {28, [](double x) { return (x + 15) * kTemperatureScale; }, true, 0},
    {-1, nullptr, false, 760},
    {-1, nullptr, false, 3700},
    {10, [](double x) { return (x / kHumidityDivisor + 0.76) * 3060; }, false, 0},
    {9,  [](double x) { return (x - 28) * 3825; }, false, 0},
    {29, [](double x) { return x * 153; }, false, 0},
    {7,  [](double x) { return x * 100; }, false, 0},
    {15, [](double x) { return x * 100; }, false, 0},
    {30, [](double x) { return x * 100; }, false, 0},
    {4,  [](double x) { return x * 1.6; }, false, 0},
    {3,  [](double x) { return (x + 11) / 22.5; }, false, 0},
    {8,  [](double x) { return x * 25; }, false, 0},
    {26, [](double x) { return x * 1.6; }, false, 0},
    {25, [](double x) { return (x + 11) / 22.5; }, false, 0},
    {31, [](double x) { return x * kTemperatureScale; }, true, 0},
    {16, [](double x) { return x * kTemperatureScale; }, true, 0},
    {32, [](double x) { return x * kTemperatureScale; }, true, 0},
    {18, [](double x) { return x * 3825; }, true, 0},
    {17, [](double x) { return x * 3060 / kHumidityDivisor; }, true, 0},
    {33, [](double x) { return x * 153; }, true, 0},
};
// clang-format on

} // namespace

std::string DefaultSerialDevice(int portNumber) {
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

std::string ComposeSerialRecord(const Observation& observation, int64_t localTime) {
    time_t t = static_cast<time_t>(localTime);
    tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%H,%M,%m,%d,", &local);
    std::string record = stamp;
    for (const Scale& scale : kScales) {
        int64_t value = scale.constant;
        if (scale.position >= 0) {
            float x = LeadingNumber(observation.textAt(scale.position));
            value = Truncate(scale.formula(static_cast<double>(x)));
            if (scale.wrap && value < 0)
                value += 65535;
        }
        record += std::to_string(value);
        record += ',';
    }
    record += "0,\r";
    if (record.size() > kMaxRecord)
        record.resize(kMaxRecord);
    return record;
}

bool CSerialLink::OpenPort(int portNumber) {
    if (port_.isOpen())
        return true;
    std::string path = devicePath ? devicePath(portNumber) : DefaultSerialDevice(portNumber);
    return !path.empty() && port_.open(path);
}

int CSerialLink::WriteBytes(int count, const char* bytes) {
    if (!port_.isOpen() || count <= 0)
        return 0;
    return static_cast<int>(port_.write(bytes, static_cast<size_t>(count), kRecordDeadlineMs));
}

void CSerialLink::ClosePort() {
    port_.close();
}

bool CSerialLink::SendObservation(const Observation& observation, int units, int portNumber,
                                  int64_t localTime, int64_t nowMs) {
    if (units == 1)
        return false;
    if (stalled() && nowMs - stalledSinceMs_ < kStalledRetryMs)
        return false; // left alone for now: the next records would only wait again
    std::string record = ComposeSerialRecord(observation, localTime);
    if (!OpenPort(portNumber))
        return false;
    const int sent = WriteBytes(static_cast<int>(record.size()), record.data());
    // A device that holds the line keeps the record queued; closing would wait for it.
    const bool whole = sent == static_cast<int>(record.size()) && port_.drain(kRecordDeadlineMs);
    if (!whole) {
        port_.discardUnsent();
        stalledSinceMs_ = nowMs;
        if (!stallNoticeGiven_)
            stallNoticeDue_ = true;
    } else {
        stalledSinceMs_ = -1;
        stallNoticeDue_ = stallNoticeGiven_ = false; // news no more, and news again next time
    }
    ClosePort();
    return whole;
}

bool CSerialLink::TakeStallNotice() {
    if (!stallNoticeDue_)
        return false;
    stallNoticeDue_ = false;
    stallNoticeGiven_ = true;
    return true;
}

} // namespace data
