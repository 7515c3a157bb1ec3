#include "data/ForecastIcons.h"

#include "data/DataFolder.h"
#include "data/SafeName.h"

#include <cstdio>

namespace data {

namespace {
std::string IconFileName(int code) {
    char name[32];
    std::snprintf(name, sizeof name, "Cond%03d.bmp", code);
    return name;
}
} // namespace

std::string ForecastIconPath(int code) {
    if (code <= kLastBuiltInCondition)
        return {};
    return SafePathIn(DataFolder(), IconFileName(code));
}

std::string ForecastIconUrl(int code, const std::string& baseUrl) {
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/ForecastIsapi/ForecastIcons/" + IconFileName(code);
}

} // namespace data
