#include "server/control/ControlEndpoint.h"

#include "server/control/Loopback.h"

namespace vederiv {

namespace {

ServiceReply plain(int status, std::string text) {
    return ServiceReply{status, std::move(text)};
}

ServiceReply addOverride(const ControlRequest& request, OverrideBoard& overrides) {
    QueryFields fields = parseQueryText(request.rawQuery);
    for (auto& field : parseQueryText(request.formBody))
        fields.push_back(std::move(field));
    ParsedOverride parsed = parseOverrideForm(fields);
    if (!parsed.order)
        return plain(400, parsed.error + "\n");
    overrides.add(*parsed.order);
    return plain(200, "ok\n");
}

QueryFields formOf(const ControlRequest& request) {
    QueryFields fields = parseQueryText(request.rawQuery);
    for (auto& field : parseQueryText(request.formBody))
        fields.push_back(std::move(field));
    return fields;
}

ServiceReply scenarioAnswer(const std::string& error) {
    return error.empty() ? plain(200, "ok\n") : plain(400, error + "\n");
}

// A version as a design offers it: digits and dots, short.
bool isVersionText(const std::string& text) {
    return !text.empty() && text.size() <= 16 &&
           text.find_first_not_of("0123456789.") == std::string::npos;
}

// A path on this service for the design's warning picture: letters, digits and "/._-", no "..",
// so that it stays a plain path under the service's address.
bool isServicePath(const std::string& text) {
    return text.size() > 1 && text.size() <= 200 && text[0] == '/' &&
           text.find("..") == std::string::npos &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "0123456789/._-") == std::string::npos;
}

// The design scenario: which skin the design names, which announcement it announces, which
// version it offers, in which upgrade mode, and how warnings flash.
ServiceReply setDesign(const ControlRequest& request, DesignScenario& design) {
    QueryFields fields = formOf(request);
    DesignScenario::State state = design.get();
    for (const auto& [name, value] : fields) {
        if (name == "skin" && isKnownSkin(value)) {
            state.skin = value;
        } else if (name == "announcement" && !value.empty() &&
                   value.find_first_not_of("0123456789") == std::string::npos && value.size() < 9) {
            state.announcementId = std::stoi(value);
        } else if (name == "version" && isVersionText(value)) {
            state.offeredVersion = value;
        } else if (name == "upgrade_mode" && (value == "0" || value == "1")) {
            state.upgradeMode = value[0] - '0';
        } else if (name == "trigger" && !value.empty() && value.size() < 3 &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            state.announcementTrigger = std::stoi(value);
        } else if (name == "closes" && (value == "0" || value == "1")) {
            state.announcementCloses = value == "1";
        } else if (name == "warning_level" && !value.empty() && value.size() < 3 &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            state.warningLevel = std::stoi(value);
        } else if (name == "warning_icon" && (value.empty() || isServicePath(value))) {
            state.warningIcon = value;
        } else {
            return plain(400, "bad design field: " + name + "\n");
        }
    }
    design.set(state);
    return plain(200, "ok\n");
}

} // namespace

ServiceReply answerControl(const ControlRequest& request, OverrideBoard& overrides, RequestLog& log,
                           Scenarios& scenarios, DesignScenario& design, std::int64_t now) {
    if (!isLoopbackAddress(request.remoteAddress))
        return plain(403, "control is for loopback clients only\n");
    std::string_view action = std::string_view(request.rawPath).substr(kControlPrefix.size());
    const bool isPost = request.method == "POST";
    if (action == "override")
        return isPost ? addOverride(request, overrides) : plain(405, "use POST\n");
    if (action == "reset") {
        if (!isPost)
            return plain(405, "use POST\n");
        overrides.clear();
        log.clear();
        scenarios.clear();
        design.set({});
        return plain(200, "ok\n");
    }
    if (action == "warnings")
        return isPost ? scenarioAnswer(scenarios.setWarnings(formOf(request), now))
                      : plain(405, "use POST\n");
    if (action == "forecast")
        return isPost ? scenarioAnswer(scenarios.setForecast(formOf(request)))
                      : plain(405, "use POST\n");
    if (action == "design")
        return isPost ? setDesign(request, design) : plain(405, "use POST\n");
    if (action == "log")
        return request.method == "GET" ? plain(200, log.text()) : plain(405, "use GET\n");
    return plain(404, "unknown control\n");
}

void applyOverride(const Override& override, ServiceReply& reply) {
    if (override.body) {
        reply.body.clear();
        reply.body.reserve(override.body->size() * override.repeat);
        for (std::size_t i = 0; i < override.repeat; ++i)
            reply.body += *override.body;
        reply.status = 200;
    }
    if (override.status)
        reply.status = *override.status;
}

} // namespace vederiv
