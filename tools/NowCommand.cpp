#include "tools/NowCommand.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "ui/LiveFreshness.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

const char* kUsage =
    "usage: nimbolt-now [--json | --format TEXT] [--follow]\n"
    "Prints the reading Nimbolt stored last, for status bars.\n"
    "  --json          one line for a waybar custom module (text, tooltip, class)\n"
    "  --format TEXT   TEXT with {temp} {unit} {glyph} {condition} {wind}\n"
    "                  {humidity} {place} {class} {time} filled in\n"
    "                  (default: \"{glyph} {temp}{unit}\")\n"
    "  --follow        a new line each time Nimbolt stores a new reading\n"
    "Exit status: 0 shown, 2 usage, 3 nothing stored yet, 4 store unreadable.\n";

struct Options {
    bool json = false;
    bool follow = false;
    std::string format = kDefaultFeedFormat;
};

bool ParseOptions(const std::vector<std::string>& args, Options& options) {
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            options.json = true;
        } else if (a == "--follow") {
            options.follow = true;
        } else if (a == "--format" && i + 1 < args.size()) {
            options.format = args[++i];
            formatGiven = true;
        } else if (a.starts_with("--format=")) {
            options.format = a.substr(9);
            formatGiven = true;
        } else {
            return false;
        }
    }
    return !(options.json && formatGiven);
}

// What one look at the store prints, and the exit status it stands for.
struct Shown {
    std::string line; // without its newline; empty prints nothing
    std::string complaint;
    int status = kFeedShown;
};

Shown Show(const Options& options, const StoredReading& stored, int64_t nowSeconds) {
    Shown shown;
    if (!stored.unreadable.empty()) {
        shown.status = kFeedStoreUnreadable;
        shown.complaint = "nimbolt-now: " + stored.unreadable;
        if (options.json)
            shown.line =
                FeedJsonObject("!", "Nimbolt's settings store cannot be read", FeedClass::Offline);
        return shown;
    }
    if (!stored.reading) {
        shown.status = kFeedNothingStored;
        shown.complaint = "nimbolt-now: Nimbolt has stored no reading yet";
        if (options.json)
            shown.line =
                FeedJsonObject("", "Nimbolt has stored no reading yet", FeedClass::Offline);
        return shown;
    }
    shown.line = options.json ? FeedJson(*stored.reading, nowSeconds)
                              : FeedText(options.format, *stored.reading, nowSeconds);
    return shown;
}

bool Print(std::ostream& out, const std::string& line) {
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

std::string DirectoryOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Prints a line whenever what the store holds shows differently, or a new reading came: waits
// on the store's folder (the program's every write changes a file in it) and, while a reading is
// fresh, until the moment it turns stale. Runs until its output goes away.
int Follow(const Options& options, std::ostream& out, std::ostream& err,
           const platform::Clock& clock, const std::string& storeFile) {
    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify < 0) {
        err << "nimbolt-now: cannot watch the settings store: " << std::strerror(errno) << '\n';
        return kFeedStoreUnreadable;
    }
    // The store's folder appears with the program's first run: until then the nearest folder
    // above it that is there is watched for what is made in it, or, when none can be watched,
    // the folder is looked for again now and then.
    constexpr int64_t kFolderRetryMs = 60000;
    const std::string folder = DirectoryOf(storeFile);
    int watch = -1;
    int parentWatch = -1;
    std::string lastLine;
    int lastTime = -1;
    bool first = true;
    for (;;) {
        if (watch < 0) {
            watch = inotify_add_watch(notify, folder.c_str(),
                                      IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO |
                                          IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF);
            if (watch >= 0 && parentWatch >= 0) {
                inotify_rm_watch(notify, parentWatch);
                parentWatch = -1;
            } else if (watch < 0 && parentWatch < 0) {
                // The nearest folder above it that is there tells when the next one is made.
                for (std::string above = DirectoryOf(folder); parentWatch < 0;
                     above = DirectoryOf(above)) {
                    parentWatch = inotify_add_watch(notify, above.c_str(), IN_CREATE | IN_MOVED_TO);
                    if (above == "/" || above == ".")
                        break;
                }
            }
        }
        StoredReading stored = ReadStoredReading(storeFile, clock);
        if (!stored.reading && lastTime > 0) {
            // A writer that closes the store last folds its journal back into the file; a look
            // in that moment may find no reading. Look again once it is done before saying so.
            usleep(250000);
            stored = ReadStoredReading(storeFile, clock);
        }
        const int64_t now = clock.wallSeconds();
        const Shown shown = Show(options, stored, now);
        const int time = stored.reading ? stored.reading->time : 0;
        if (first || shown.line != lastLine || time != lastTime) {
            if (!shown.complaint.empty() && (first || shown.line != lastLine))
                err << shown.complaint << '\n';
            if (!Print(out, shown.line)) {
                close(notify);
                return kFeedShown;
            }
            lastLine = shown.line;
            lastTime = time;
            first = false;
        }
        int64_t waitMs = -1;
        if (watch < 0 && parentWatch < 0)
            waitMs = kFolderRetryMs;
        if (stored.reading && ClassOf(*stored.reading, now) != FeedClass::Stale &&
            ClassOf(*stored.reading, now) != FeedClass::Offline) {
            ui::LiveFreshness freshness;
            freshness.Arrived(int64_t{static_cast<uint32_t>(stored.reading->time)} * 1000);
            const int64_t dueMs =
                freshness.DueInMs(now * 1000, int64_t{stored.reading->refreshSeconds} * 1000);
            waitMs = waitMs < 0 ? dueMs + 1000 : std::min(waitMs, dueMs + 1000);
        }
        pollfd p{notify, POLLIN, 0};
        const int ready =
            poll(&p, 1, waitMs < 0 ? -1 : static_cast<int>(std::min<int64_t>(waitMs, 1 << 30)));
        if (ready < 0 && errno != EINTR) {
            close(notify);
            return kFeedStoreUnreadable;
        }
        if (ready > 0) {
            alignas(inotify_event) char events[4096];
            ssize_t n;
            while ((n = read(notify, events, sizeof events)) > 0) {
                for (char* at = events; at < events + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    // The folder went: watch it again once it is back.
                    if (event->wd == watch &&
                        (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)))
                        watch = -1;
                    // Something was made above it: look for the folder again from there.
                    if (event->wd == parentWatch && parentWatch >= 0) {
                        inotify_rm_watch(notify, parentWatch);
                        parentWatch = -1;
                    }
                    at += sizeof(inotify_event) + event->len;
                }
            }
        }
    }
}

} // namespace

StoredReading ReadStoredReading(const std::string& storeFile, const platform::Clock& clock) {
    StoredReading stored;
    struct stat st {};
    if (::stat(storeFile.c_str(), &st) != 0) {
        if (errno != ENOENT)
            stored.unreadable =
                "cannot read the settings file " + storeFile + ": " + std::strerror(errno);
        return stored;
    }
    try {
        platform::Registry::Locations where;
        where.currentUserFile = storeFile;
        where.currentUserReadOnly = true;
        platform::Registry registry(where);
        settings::Profile profile(registry, clock);
        stored.reading = settings::LoadCurrentReading(profile);
    } catch (const platform::StoreError& e) {
        stored.unreadable = e.what();
    }
    return stored;
}

std::string DefaultStoreFile() {
    return platform::ConfigHome() + "/Nimbolt/user.db";
}

int RunNowFeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const platform::Clock& clock, const std::string& storeFile) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kFeedShown;
    }
    Options options;
    if (!ParseOptions(args, options)) {
        err << kUsage;
        return kFeedUsage;
    }
    if (options.follow)
        return Follow(options, out, err, clock, storeFile);
    const Shown shown = Show(options, ReadStoredReading(storeFile, clock), clock.wallSeconds());
    if (!shown.complaint.empty())
        err << shown.complaint << '\n';
    if (!shown.line.empty())
        Print(out, shown.line);
    return shown.status;
}

} // namespace tools
