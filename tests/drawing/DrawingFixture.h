#pragma once

#include "data/ConnectionStatus.h"
#include "data/DesignData.h"
#include "data/LiveSamples.h"
#include "data/Observation.h"
#include "data/ServerHosts.h"
#include "platform/MemoryCanvas.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "settings/ProgramFolder.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "ui/drawing/WindowFace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drawing_test {

// A memory canvas that also remembers every text drawn on it.
class RecordingCanvas : public platform::MemoryCanvas {
public:
    struct Text {
        platform::Point at;
        std::string text;
        platform::FontSpec font;
        platform::Color colour;
        platform::TextAnchor how;
    };
    RecordingCanvas(int w = 940, int h = 715, platform::Color fill = 0)
        : MemoryCanvas(w, h, fill) {}
    void drawText(platform::Point anchor, std::string_view text, const platform::FontSpec& font,
                  platform::Color colour, platform::TextAnchor how,
                  std::span<const int> advances) override {
        texts.push_back({anchor, std::string(text), font, colour, how});
        MemoryCanvas::drawText(anchor, text, font, colour, how, advances);
    }
    // Every drawing of this text, in order.
    std::vector<Text> drawn(const std::string& text) const {
        std::vector<Text> out;
        for (const Text& t : texts)
            if (t.text == text)
                out.push_back(t);
        return out;
    }
    std::vector<Text> texts;
};

// The bounding box of the pixels of one colour; nullopt when there are none.
inline std::optional<platform::Rect> InkBox(const platform::Canvas& c, platform::Color colour) {
    std::optional<platform::Rect> box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            if (c.pixel(x, y) != colour)
                continue;
            if (!box)
                box = platform::Rect{x, y, x + 1, y + 1};
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    return box;
}

// Sets TZ for the life of the object.
class ZoneSetter {
public:
    explicit ZoneSetter(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneSetter() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// The live object's records as the face reads them, with the positions it fixes at creation.
struct LiveRecord {
    data::Observation observation;
    data::ScreenPositions screenPositions = data::FixedScreenPositions();
    data::CLiveSamples samples;

    void showOn(ui::drawing::CWindowFace& face) {
        face.observation = &observation;
        face.screenPositions = &screenPositions;
        face.samples = &samples;
    }
};

// A private settings store, virtual time and the program folder "/opt/nimbolt".
class StoreFixture : public testing_support::StoreFixture {
protected:
    StoreFixture() {
        settings::SetProgramFolder("/opt/nimbolt");
        data::PublishConnectionStatus(-9);
        data::Hosts() = {};
        data::Hosts().fillMissing("http://127.0.0.1:9");
    }
    ~StoreFixture() override {
        settings::SetProgramFolder("");
        data::PublishConnectionStatus(-9);
    }

    // A design loaded from the (possibly prepared) store.
    // The design the store holds, as the design object reads it; the tests change their copy.
    std::unique_ptr<data::DesignRecord> loadDesign() {
        data::CDesignData design(env.loop, 0, profile);
        design.LoadFromSettings();
        return std::make_unique<data::DesignRecord>(design.record());
    }
    // What the face reads of the live object: an empty observation at the fixed positions.
    std::unique_ptr<LiveRecord> makeLive() { return std::make_unique<LiveRecord>(); }
};

} // namespace drawing_test
