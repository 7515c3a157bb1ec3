#pragma once

namespace ui {

// What the start-up decision looks at on each tick of timer 208.
struct StartInputs {
    int startMode = 0; // 1: started by the user, 2: into the tray, otherwise at logon
    bool upgradedFromOlder = false;
    bool fullDisplaySetting = true; // "Setup"/"FullDisplay": the window may show by itself
    bool realtimeEnabled = true;
    bool connected = false;   // the last connection check succeeded
    bool liveReady = false;   // live data arrived, or there is no place to ask about
    bool designReady = false; // the design has data
};

// What the window does after a tick.
enum class StartStep {
    Wait,       // ask again on the next tick
    Show,       // show the full display now
    Minimise,   // stay out of sight (the user does not want the window by itself)
    StayInTray, // a start into the tray
    AskSite,    // the waiting is over and still no connection: a check of the web site decides
};

// Whether, and when, the window first shows itself. A start by the user (or right after an
// upgrade) shows it at once; a start into the tray never does; a start at logon waits, ticking
// once a second and checking the connection again now and then, until the connection, the live
// data and the design are there; after 600 ticks the connection alone decides, or else the web
// site.
class StartupDecision {
public:
    static constexpr int kTickLimit = 600;

    static bool ShowsAtOnce(const StartInputs& in) {
        return in.startMode == 1 || in.upgradedFromOlder;
    }

    // Before the first tick: the window prepares itself once.
    bool firstTick() const { return ticks_ == 0; }
    // One tick; `recheck` is set when the connection should be checked again now.
    StartStep Tick(const StartInputs& in, bool& recheck);

    // The first display is decided (by a tick, the site's answer or a tray click).
    void Finish() { over_ = true; }
    bool over() const { return over_; }

private:
    int ticks_ = 0;
    bool over_ = false;
};

} // namespace ui
