#include "platform/sound/CanberraSound.h"

#include "platform/SafeFile.h"
#include "platform/Trace.h"
#include "platform/sound/ToneWave.h"

#include <canberra.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint32_t kPlayId = 1; // one id for every sound: a new one cancels the last
constexpr auto kRestAfterFailure = std::chrono::minutes(5);

bool readableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

std::string privateTempDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    for (const std::string& base : {std::string(runtime ? runtime : ""), std::string("/tmp")}) {
        if (base.empty())
            continue;
        std::string pattern = base + "/nimbolt-tones-XXXXXX";
        if (::mkdtemp(pattern.data()))
            return pattern;
    }
    return {};
}

} // namespace

CanberraSound::CanberraSound(std::string resourceDir) : resourceDir_(std::move(resourceDir)) {}

CanberraSound::~CanberraSound() {
    if (context_)
        ca_context_destroy(context_);
    if (!toneDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(toneDir_, ignored);
    }
}

std::string CanberraSound::resourcePath(const std::string& resourceDir, int id) {
    return resourceDir + "/wave" + std::to_string(id) + ".wav";
}

bool CanberraSound::playFile(const std::string& path) {
    if (!readableFile(path))
        return false;
    start(path);
    return true;
}

bool CanberraSound::playResource(int id) {
    return playFile(resourcePath(resourceDir_, id));
}

void CanberraSound::beep(std::span<const Tone> tones) {
    const std::string file = toneFile(tones);
    if (!file.empty())
        start(file);
}

void CanberraSound::start(const std::string& path) {
    if (unavailable_ || std::chrono::steady_clock::now() < restUntil_)
        return;
    if (!context_) {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            unavailable_ = true;
            return;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Nimbolt",
                                CA_PROP_APPLICATION_ID, "nimbolt", nullptr);
        if (const int rc = ca_context_open(context_); rc != CA_SUCCESS) {
            Trace(std::string("sound: no sound system (") + ca_strerror(rc) + ")");
            ca_context_destroy(context_);
            context_ = nullptr;
            unavailable_ = true;
            return;
        }
    }
    ca_context_cancel(context_, kPlayId);
    const int rc = ca_context_play(context_, kPlayId, CA_PROP_MEDIA_FILENAME, path.c_str(),
                                   CA_PROP_MEDIA_ROLE, "event", nullptr);
    if (rc != CA_SUCCESS) {
        Trace("sound: " + path + " not played (" + ca_strerror(rc) + ")");
        restUntil_ = std::chrono::steady_clock::now() + kRestAfterFailure;
    }
}

std::string CanberraSound::toneFile(std::span<const Tone> tones) {
    std::string key;
    for (const Tone& t : tones)
        key += std::to_string(t.frequencyHz) + "x" + std::to_string(t.durationMs) + "-";
    if (auto it = toneFiles_.find(key); it != toneFiles_.end())
        return it->second;
    if (toneDir_.empty())
        toneDir_ = privateTempDir();
    if (toneDir_.empty())
        return {};
    std::string path = toneDir_ + "/beep" + std::to_string(toneFiles_.size()) + ".wav";
    if (!WriteFileSafely(path, RenderToneWave(tones), 0600))
        return {};
    toneFiles_[key] = path;
    return path;
}

} // namespace platform
