/*
 * Keeps the design server's look of the main window. A key table binds each stored setting, with
 * its default, to a field of the record, and LoadFromSettings and SaveToSettings run that table
 * against the profile. A timer tick or FetchNow starts one design request at a time, built from
 * the request context and the "ReqParas" names. A reply either applies the parsed design or
 * reloads the stored one. Applying copies the record, derives local file names, saves, restarts
 * the refresh timer and downloads each data-folder file whose size disagrees with the record. The
 * main window is told once no download or announcement request remains.
 */
#include "data/DesignData.h"

#include "data/DataFolder.h"
#include "data/FetchThread.h"
#include "data/PictureKind.h"
#include "data/SafeName.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

namespace data {

namespace {

constexpr const char* kSection = "Design";
constexpr const char* kLinks = "Links";
constexpr const char* kWarning = "Warning";
// A name this long or longer is dropped from the form body rather than shortened, so 19 characters
// is the most a name may have.
constexpr size_t kMaxReqParaChars = 20;
constexpr size_t kNameAfter = 6; // the last "/" must stand after this position

// The size of a file itself (a link is not followed); -1 when there is none.
long long fileSize(const std::string& path) {
    struct stat st {};
    // An empty path returns -1 without calling lstat, and lstat fails for a missing file, so
    // ImageCheck sees a missing file as size -1.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}

// Resolves a relative name against the program folder: "Local/a.png" with folder "/opt/n" gives
// "/opt/n/Local/a.png". An empty name, an absolute name or an empty program folder leaves the name
// unchanged.
std::string programFile(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    const std::string& dir = settings::ProgramFolder();
    return dir.empty() ? name : dir + "/" + name;
}

// Sizes are compared first, so std::equal never reads past the end of b. Each byte is folded with
// tolower, so only single-byte letters compare without regard to case.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Built from the program folder on each call. The BottomURL key takes it as a function rather than
// as a fixed string.
std::string defaultBottomUrl() {
    return settings::ProgramFolder() + "/Local/bot_loading.html";
}

// The local file of a picture's address; empty unless its name promises a picture.
std::string pictureFile(const std::string& url, const std::string& folder) {
    std::string file = DesignLocalFile(url, folder);
    return PictureKindOfName(file) == PictureKind::None ? std::string() : file;
}

} // namespace

// A client number of 0 is sent as RegNum=-1 and lets DMA carry the download id; any other number
// is sent as is, with DMA=0. For example, number 0 with download 42 gives "RegNum=-1...&DMA=42",
// and number 7 gives "RegNum=7...&DMA=0". A query longer than the 1024-byte buffer is cut by
// snprintf.
std::string DesignRequestUrl(const std::string& prefix, const DesignRequestValues& v) {
    char query[1024];
    std::snprintf(query, sizeof query,
                  "Magic=%s&ZipCode=%s&StationID=%s&Units=%d&RegNum=%lld&Version=%s&t=%d&lv=%d"
                  "&DMA=%d",
                  kDesignMagic, v.zipCode.c_str(), v.stationId.c_str(), v.units,
                  v.clientNumber == 0 ? -1LL : v.clientNumber, NIMBOLT_VERSION, v.random, v.level,
                  v.clientNumber == 0 ? v.downloadId : 0);
    return prefix + query;
}

// Splits on '&' and keeps each non-empty name shorter than kMaxReqParaChars, so "zip&&city" gives
// "zip=$$zip$$&city=$$city$$". An '&' goes only between kept pairs, so a dropped name leaves no
// stray separator.
std::string DesignRequestBody(const std::string& reqParas) {
    std::string body;
    size_t start = 0;
    // The <= lets the piece after the last '&', or the whole string when there is no '&', be read.
    // An empty input yields one empty piece and so an empty body.
    while (start <= reqParas.size()) {
        size_t end = reqParas.find('&', start);
        if (end == std::string::npos)
            end = reqParas.size();
        const std::string name = reqParas.substr(start, end - start);
        if (!name.empty() && name.size() < kMaxReqParaChars) {
            if (!body.empty())
                body += '&';
            body += name + "=$$" + name + "$$";
        }
        start = end + 1;
    }
    return body;
}

std::string DesignLocalFile(const std::string& url, const std::string& folder) {
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos || slash <= kNameAfter)
        return {};
    return SafePathIn(folder, std::string_view(url).substr(slash + 1));
}

const settings::KeyTable<DesignRecord>& DesignKeys() {
    using R = DesignRecord;
    using settings::IntKey;
    using settings::TextKey;
    // Built once, on the first call. Keys are added in the order they are read and saved, so a
    // count key must come before the numbered keys whose conditions read it.
    static const settings::KeyTable<R> table = [] {
        settings::KeyTable<R> t;
        // Both helpers bind a key to a field through a pointer to member, so one accessor form
        // serves any int or string field of the record.
        auto integer = [&t](const char* name, int fallback, int R::*field) {
            t.add(IntKey{kSection, name, fallback}, [field](R& r) -> int& { return r.*field; });
        };
        auto text = [&t](const char* name, std::string R::*field, std::string fallback = "") {
            t.add(TextKey{kSection, name, std::move(fallback)},
                  [field](R& r) -> std::string& { return r.*field; });
        };
        integer("DesignInterval", 86400, &R::designInterval);
        integer("AdFreshInterval", 300, &R::adFreshInterval);
        text("BackgroundImageURL", &R::backgroundImageUrl);
        // The background's local name is derived from a reply only; it is saved, never read.
        text("BackgroundImageFile", &R::backgroundImageFile);
        t.saveOnly();
        integer("BackgroundImageSize", 0, &R::backgroundImageSize);
        text("MaskImageURL", &R::maskImageUrl);
        text("MaskImageFile", &R::maskImageFile, kLocalMaskFile);
        integer("MaskImageSize", 0, &R::maskImageSize);
        text("BrandImageURL", &R::brandImageUrl);
        text("BrandImageFile", &R::brandImageFile);
        text("BrandClickURL", &R::brandClickUrl);
        integer("BrandImageSize", 0, &R::brandImageSize);
        text("AffiliateLogo", &R::affiliateLogo);
        text("AffiliateLogoFile", &R::affiliateLogoFile);
        text("AffiliateClick", &R::affiliateClick);
        integer("AffiliateImageSize", 0, &R::affiliateImageSize);
        t.add(TextKey{kSection, "BottomURL", "", settings::Storage::Plain, defaultBottomUrl},
              [](R& r) -> std::string& { return r.bottomUrl; });
        // Each colour key takes the default at the same position in colourDefaults. Both arrays
        // hold 27 entries, and the loop below is bounded by colours alone, so a colour added
        // without its default would read past the defaults array.
        const std::pair<const char*, int R::*> colours[] = {
            {"DataR", &R::dataR},
            {"DataG", &R::dataG},
            {"DataB", &R::dataB},
            {"DataShadownR", &R::dataShadowR},
            {"DataShadownG", &R::dataShadowG},
            {"DataShadownB", &R::dataShadowB},
            {"DataShadownDepth", &R::dataShadowDepth},
            {"ArrowR", &R::arrowR},
            {"ArrowG", &R::arrowG},
            {"ArrowB", &R::arrowB},
            {"ConditionR", &R::conditionR},
            {"ConditionG", &R::conditionG},
            {"ConditionB", &R::conditionB},
            {"ConditionShadowR", &R::conditionShadowR},
            {"ConditionShadowG", &R::conditionShadowG},
            {"ConditionShadowB", &R::conditionShadowB},
            {"ConditionShadowDepth", &R::conditionShadowDepth},
            {"FillerR", &R::fillerR},
            {"FillerG", &R::fillerG},
            {"FillerB", &R::fillerB},
            {"TitleR", &R::titleR},
            {"TitleG", &R::titleG},
            {"TitleB", &R::titleB},
            {"TitleShadowR", &R::titleShadowR},
            {"TitleShadowG", &R::titleShadowG},
            {"TitleShadowB", &R::titleShadowB},
            {"TitleShadowDepth", &R::titleShadowDepth},
        };
        const int colourDefaults[] = {15, 33, 135, 0,   0, 0, 0,   250, 0,   0, 15, 33, 135, 0,
                                      0,  0,  0,   250, 0, 0, 253, 253, 253, 0, 0,  0,  0};
        for (size_t i = 0; i < std::size(colours); ++i)
            integer(colours[i].first, colourDefaults[i], colours[i].second);
        integer("LastPopupID", 0, &R::lastPopupId);
        // Marks LastPopupID, the key just added, as saved but not read, as done for
        // BackgroundImageFile.
        t.saveOnly();
        text("NewVersion", &R::newVersion, "7.0");
        integer("AdDormantFreshInterval", 60, &R::adDormantFreshInterval);
        integer("TimeToDormant", 60, &R::timeToDormant);
        t.add(IntKey{kWarning, "TVNetwork", 0}, [](R& r) -> int& { return r.tvNetwork; });
        // CustomLinkNum comes before the link keys because each link's condition reads the count
        // from the record.
        t.add(IntKey{kLinks, "CustomLinkNum", 0}, [](R& r) -> int& { return r.customLinkNum; });
        for (int i = 0; i < kMaxCustomLinks; ++i) {
            const auto n = static_cast<size_t>(i);
            // A link's name and address keys apply only for i below customLinkNum; a count of 2
            // covers links 0 and 1.
            auto linked = [i](const R& r) { return i < r.customLinkNum; };
            t.add(
                TextKey{kLinks, settings::Numbered("CLinkName", i)},
                [n](R& r) -> std::string& { return r.customLinks[n].name; }, linked);
            t.add(
                TextKey{kLinks, settings::Numbered("CLinkURL", i)},
                [n](R& r) -> std::string& { return r.customLinks[n].url; }, linked);
        }
        text("TdURL6", &R::tdUrl6);
        integer("TdInterval", 3600, &R::tdInterval);
        text("PartnerName", &R::partnerName, "Nimbolt");
        // Two passes give the left bar and the top bar the same key layout. Each bar's tab count
        // key, defaulting to 10, comes before its tabs so their conditions can read it.
        for (bool left : {true, false}) {
            const std::string bar = left ? "Left" : "Top";
            integer(left ? "LeftNavTabCount" : "TopNavTabCount", 10,
                    left ? &R::leftNavTabCount : &R::topNavTabCount);
            text(left ? "LeftNavImageURL" : "TopNavImageURL",
                 left ? &R::leftNavImageUrl : &R::topNavImageUrl);
            text(left ? "LeftNavImageFileName" : "TopNavImageFileName",
                 left ? &R::leftNavImageFileName : &R::topNavImageFileName,
                 left ? kLocalLeftNavbarFile : kLocalTopNavbarFile);
            integer(left ? "LeftNavImageSize" : "TopNavImageSize", 0,
                    left ? &R::leftNavImageSize : &R::topNavImageSize);
            for (int i = 0; i < kMaxTabs; ++i) {
                const auto n = static_cast<size_t>(i);
                // tabOf and shown capture the bar and index by value, because the lambdas are
                // stored in the table and outlive this loop.
                auto tabOf = [left, n](R& r) -> DesignTab& {
                    return left ? r.leftTabs[n] : r.topTabs[n];
                };
                auto shown = [left, i](const R& r) {
                    return i < (left ? r.leftNavTabCount : r.topNavTabCount);
                };
                const std::pair<const char*, std::string DesignTab::*> texts[] = {
                    {"TabTip", &DesignTab::tip},
                    {"TabName", &DesignTab::name},
                    {"TabAction", &DesignTab::action},
                    {"TabURL", &DesignTab::url}};
                for (const auto& text : texts) {
                    std::string DesignTab::*field = text.second;
                    t.add(
                        TextKey{kSection, settings::Numbered(bar + text.first, i)},
                        [tabOf, field](R& r) -> std::string& { return tabOf(r).*field; }, shown);
                }
                // Each left-bar tab defaults to a 20-unit vertical strip, so tab 2 spans 40 to 60
                // (LeftTabTop/LeftTabBottom). Top-bar tabs default both edges to 0 and store left
                // and right instead (TopTabLeft/TopTabRight).
                const int from = left ? 20 * i : 0;
                const int to = left ? 20 * i + 20 : 0;
                // start and end pick which DesignTab edges the two integer keys fill, so one pair
                // of add calls serves both bars.
                int DesignTab::*start = left ? &DesignTab::top : &DesignTab::left;
                int DesignTab::*end = left ? &DesignTab::bottom : &DesignTab::right;
                t.add(
                    IntKey{kSection, settings::Numbered(left ? "LeftTabTop" : "TopTabLeft", i),
                           from},
                    [tabOf, start](R& r) -> int& { return tabOf(r).*start; }, shown);
                t.add(
                    IntKey{kSection, settings::Numbered(left ? "LeftTabBottom" : "TopTabRight", i),
                           to},
                    [tabOf, end](R& r) -> int& { return tabOf(r).*end; }, shown);
            }
        }
        integer("StartCount", 0, &R::startCount);
        integer("EndCount", 0, &R::endCount);
        text("DownloadText", &R::downloadText, "Downloads");
        text("ShreBoltText", &R::shreBoltText, "Share Nimbolt");
        text("ReqParas", &R::reqParas);
        text("MoreObs", &R::moreObs);
        text("StatClks", &R::statClks);
        // The default address comes from a function over Hosts().pages rather than a fixed string;
        // LocMan below works the same way.
        t.add(TextKey{kSection, "NewVersionURL", "", settings::Storage::Plain,
                      [] { return Hosts().pages + "/Upgrade/Upgrade.aspx?"; }},
              [](R& r) -> std::string& { return r.newVersionUrl; });
        // Saved only when there is one and no forced upgrade asks for it.
        t.saveWhen([](const R& r) { return !r.newVersionUrl.empty() && r.upgradeMode == 0; });
        t.add(TextKey{kSection, "LocMan", "", settings::Storage::Plain,
                      [] { return Hosts().pages + "/LocationManager/Location.aspx?"; }},
              [](R& r) -> std::string& { return r.locMan; });
        text("InsWiz", &R::insWiz);
        text("Zone", &R::zone);
        return t;
    }();
    return table;
}

CDesignData::CDesignData(platform::EventLoop& loop, platform::TargetId parent,
                         settings::Profile& profile, int downloadId)
    : CBoltData(loop, parent), profile_(profile), downloadId_(downloadId) {
    // Starts from the table's defaults and the default tabs. intervalSeconds_ takes
    // designInterval's default of 86400 until settings or a reply change it.
    DesignKeys().SetDefaults(*this);
    SetDefaultTabs();
    intervalSeconds_ = designInterval;
    // The request address starts from the configured design host; SetRequestAddress can replace
    // it.
    designRequestUrl_ = Hosts().design + "/GetDesign60.aspx?";
}

int CDesignData::CreateDataWindow() {
    // Returns 0 when the base window fails, leaving every request block null, so StartRequest and
    // StartJob then do nothing.
    if (!CBoltData::CreateDataWindow())
        return 0;
    request_ = NewRequestBlock(static_cast<int32_t>(kDesignReplyLimit), 60000, kMsgDesignReply,
                               kMsgDesignFailed);
    // Each job's notifyParam is its index. It comes back as wParam of the image messages and lets
    // JobEnded clear the right busy flag.
    for (int job = 0; job < kDesignJobCount; ++job) {
        jobs_[static_cast<size_t>(job)] =
            NewRequestBlock(-1, 60000, kMsgDesignImageDone, kMsgDesignImageFailed);
        jobs_[static_cast<size_t>(job)]->notifyParam = job;
    }
    // The folder is set only here, so before this runs ImageCheck skips every file and starts no
    // download.
    folder = DataFolder();
    announcement_ = NewRequestBlock(6096, 60000, kMsgAnnouncementReply, kMsgAnnouncementFailed);
    return 1;
}

void CDesignData::LoadFromSettings() {
    DesignRecord& record = *this;
    // Tabs are reset before loading, so tabs the stored counts leave out start from their defaults
    // rather than from an earlier design.
    SetDefaultTabs();
    DesignKeys().Load(profile_, record);
    // A stored period below the floor is raised, so 600 becomes 3600, and the refresh period
    // follows it.
    designInterval = std::max(designInterval, kMinDesignInterval);
    intervalSeconds_ = designInterval;
    if (newVersion.empty())
        newVersion = "7.0";
    // A stored TdInterval of 0 or less falls back to 3600.
    if (tdInterval < 1)
        tdInterval = 3600;
    // Counts index fixed tables: a stored value out of range must not reach past them.
    customLinkNum = std::clamp(customLinkNum, 0, kMaxCustomLinks);
    leftNavTabCount = std::clamp(leftNavTabCount, 0, kMaxTabs);
    topNavTabCount = std::clamp(topNavTabCount, 0, kMaxTabs);
}

void CDesignData::SaveToSettings() {
    if (newVersion.empty())
        newVersion = "7.0";
    {
        // The batch groups every write of the table and the level key, and its scope closes before
        // the period is adjusted.
        settings::Profile::Batch batch(profile_);
        DesignKeys().Save(profile_, *this);
        settings::keys::kLevel.Write(profile_, std::to_string(level));
    }
    // The floor is applied after saving, so a lower period from a reply is stored as given and
    // raised only in memory.
    designInterval = std::max(designInterval, kMinDesignInterval);
    intervalSeconds_ = designInterval;
}

void CDesignData::Fetch() {
    // A tick starts a request only when none is under way and more than 10 seconds have passed
    // since the last one started.
    if (idle_ && now() - requestTime_ > kMinSecondsBetweenRequests) {
        StartRequest();
        return;
    }
    // Otherwise the design period is added on each such tick. With designInterval 3600, the 167th
    // tick passes kStallLimit (167 × 3600 = 601200).
    stallMs_ += designInterval;
    if (stallMs_ > kStallLimit)
        idle_ = 1; // the last request never reported: let the next tick start another
}

void CDesignData::FetchNow() {
    if (worker_ && !worker_->finished()) {
        fetchAgain_ = true; // one exchange at a time; the next starts when this one ends
        return;
    }
    StartRequest();
}

void CDesignData::FetchAgainIfAsked() {
    if (!fetchAgain_)
        return;
    // The flag is cleared before StartRequest, so a request started here does not repeat itself
    // when it ends.
    fetchAgain_ = false;
    StartRequest();
}

void CDesignData::StartRequest() {
    // Before CreateDataWindow, or after it failed, there is no request block and nothing is sent.
    if (!request_)
        return;
    const RequestContext& context = requestContext();
    requestBody_ = DesignRequestBody(reqParas);
    // Keywords are filled into the body only when it is non-empty. The address is always passed to
    // the agent when one is set.
    if (substituteKeywords && !requestBody_.empty())
        substituteKeywords(requestBody_);
    DesignRequestValues values;
    values.zipCode = context.zipCode;
    values.stationId = context.stationId;
    values.units = context.units;
    // atoll gives 0 for a non-numeric client number, and DesignRequestUrl then sends RegNum=-1.
    values.clientNumber = std::atoll(context.clientNumber.c_str());
    values.random = std::rand() % 32768;
    values.level = context.level;
    values.downloadId = downloadId_;
    std::string url = DesignRequestUrl(designRequestUrl_, values);
    if (substituteKeywords)
        substituteKeywords(url);
    request_->setUrl(url);
    // The request is a POST exactly when some ReqParas name survived into the body.
    request_->isPost = !requestBody_.empty();
    request_->postData = requestBody_;
    // These mark the exchange as under way for Fetch: not idle, stall count restarted, and a start
    // time for the 10-second gap.
    idle_ = 0;
    stallMs_ = 0;
    requestTime_ = now();
    // worker_ is kept so FetchNow can tell whether an exchange is still running.
    worker_ = StartFetch(request_, loop());
}

void CDesignData::DeriveLocalFiles() {
    struct Item {
        const std::string& url;
        std::string& file;
        int& size;
        bool& changed;
        const char* fixed;
    };
    const Item items[] = {
        {backgroundImageUrl, backgroundImageFile, backgroundImageSize, backgroundChanged,
         kLocalBackgroundFile},
        {leftNavImageUrl, leftNavImageFileName, leftNavImageSize, leftBarChanged,
         kLocalLeftNavbarFile},
        {topNavImageUrl, topNavImageFileName, topNavImageSize, topBarChanged, kLocalTopNavbarFile},
        {maskImageUrl, maskImageFile, maskImageSize, maskChanged, kLocalMaskFile},
    };
    // For the background, both nav bars and the mask, the local name comes from the address. A
    // name that differs from the current one (ignoring case) marks the picture changed.
    for (const Item& item : items) {
        const std::string derived = pictureFile(item.url, folder);
        if (!sameIgnoringCase(derived, item.file))
            item.changed = true;
        item.file = derived;
        // When the address names no picture, the fixed built-in file is used and the picture
        // counts as changed. Its size is taken from the program folder, or -1 when that file is
        // missing.
        if (derived.empty()) {
            item.file = item.fixed;
            item.size = static_cast<int>(fileSize(programFile(item.fixed)));
            item.changed = true;
        }
    }
    leftBarChanged = topBarChanged = true; // both bars reload after every accepted reply
    // Brand and affiliate pictures have no built-in fallback. An unusable address leaves the name
    // empty, and ImageCheck skips it.
    brandImageFile = pictureFile(brandImageUrl, folder);
    affiliateLogoFile = pictureFile(affiliateLogo, folder);
    brandChanged = affiliateChanged = true;
    // The extra file's name is taken without the picture-name check.
    extraFile_ = DesignLocalFile(extraFileUrl_, folder);
}

// Reads "&"-separated name=value items and stores each value under its name through kRegValue.
// Items without "=" or with an empty name are skipped.
void CDesignData::ApplySkinCodes(const std::string& list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('&', start);
        // Only an item followed by "&" is length-checked. A middle item of 60 characters stops the
        // loop, while the last item is taken at any length.
        if (end != std::string::npos && end - start > 50)
            break; // an item this long ends the list
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string name = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        const settings::NamedTextKey& reg = settings::keys::kRegValue;
        // For A1 and A3 (ignoring case), a value that differs from the stored one first writes the
        // current time under A2 or A4. This comparison must come before the write below, which
        // replaces the stored value. For example, with A1 stored as "y", the item "a1=x" sets A2
        // to now() and then the value is written.
        for (const auto& [code, stamp] : {std::pair{"A1", "A2"}, std::pair{"A3", "A4"}}) {
            if (sameIgnoringCase(name, code) && value != reg.Named(code).Read(profile_))
                reg.Named(stamp).Write(profile_, std::to_string(now()));
        }
        reg.Named(name).Write(profile_, value);
    }
}

void CDesignData::ApplyReply(const DesignReply& reply) {
    DesignRecord& record = *this;
    // Every field of the previous design is replaced by the reply's record, through the private
    // base.
    record = reply.record;
    extraFileUrl_ = reply.extraFileUrl;
    // Local names are derived before saving so the saved record holds this reply's file names.
    DeriveLocalFiles();
    MarkSuccess();
    ApplyCounterText(counterSourceText, record);
    ApplySkinCodes(reply.skinCodes);
    SaveToSettings();
    // The next requests send the level as lv: this object's at once, the others' once the
    // main window hands them the new context.
    RequestContext next = requestContext();
    next.level = level;
    SetRequestContext(next);
    if (levelChanged)
        levelChanged(level);
    // The timer is restarted so the next tick comes a full period after this reply. The product is
    // taken in 64 bits: a period of 3,000,000 gives 3,000,000,000, past the int range.
    loop().killTimer(hwnd(), kTimerDesignRefresh);
    loop().setTimer(hwnd(), kTimerDesignRefresh, static_cast<int64_t>(designInterval) * 1000);
    ImageCheck();
    ready_ = 1;
    hasData_ = 1;
}

void CDesignData::StartJob(int job, const std::string& url, const std::string& file) {
    auto& block = jobs_[static_cast<size_t>(job)];
    if (!block || url.empty() || file.empty())
        return;
    // Each call counts one expected end, even for a busy job, and JobEnded lowers the count.
    ++outstanding_;
    if (busy_[static_cast<size_t>(job)])
        return; // the running download's end counts for it
    busy_[static_cast<size_t>(job)] = true;
    block->setUrl(url);
    if (job == kJobExtraFile) {
        // The extra file is saved whatever its bytes are.
        block->setFilePath(file);
    } else {
        // A picture is kept only when its bytes are of the kind its name promises: a page or a
        // program saved under a picture's name never lands in the data folder.
        const PictureKind kind = PictureKindOfName(file);
        block->setFilePath(file,
                           [kind](std::string_view head) { return StartsAsPicture(kind, head); });
    }
    StartFetch(block, loop());
}

void CDesignData::ImageCheck() {
    // The count restarts for this round, and StartJob raises it for each download started or
    // already running.
    outstanding_ = 0;
    struct Check {
        int job;
        const std::string& url;
        const std::string& file;
        int size;
    };
    const Check checks[] = {
        {kJobBackground, backgroundImageUrl, backgroundImageFile, backgroundImageSize},
        {kJobMask, maskImageUrl, maskImageFile, maskImageSize},
        {kJobLeftBar, leftNavImageUrl, leftNavImageFileName, leftNavImageSize},
        {kJobTopBar, topNavImageUrl, topNavImageFileName, topNavImageSize},
        {kJobBrand, brandImageUrl, brandImageFile, brandImageSize},
        {kJobAffiliate, affiliateLogo, affiliateLogoFile, affiliateImageSize},
    };
    for (const Check& c : checks) {
        // Only files of the data folder are downloaded; the program's own are never replaced.
        if (c.file.empty() || c.file.rfind(folder, 0) != 0 || folder.empty())
            continue;
        // A file within 5 bytes of its recorded size is kept: recorded 10240 with 10243 on disk is
        // skipped. A missing file (-1) against 10240 is downloaded, but a missing file against a
        // recorded 0 is also skipped, since |-1-0| = 1.
        if (std::llabs(fileSize(c.file) - c.size) <= kSizeTolerance)
            continue;
        if (c.job == kJobAffiliate) {
            // The affiliate logo is requested at most once in this object's life, because
            // affiliateStarted_ is never cleared.
            if (affiliateStarted_)
                continue;
            affiliateStarted_ = true;
        }
        StartJob(c.job, c.url, c.file);
    }
    if (!extraFile_.empty() && std::llabs(fileSize(extraFile_) + 1) > kSizeTolerance)
        StartJob(kJobExtraFile, extraFileUrl_, extraFile_);
    // A negative LastPopupID asks for an announcement.
    if (lastPopupId < 0)
        StartAnnouncement();
    // With nothing started and no announcement pending, the main window is told at once.
    if (outstanding_ <= 0 && !announcementPending_)
        TellMainWindow();
}

void CDesignData::StartAnnouncement() {
    // Needs a negative id, a page address and a request block.
    if (lastPopupId >= 0 || announcement.pageUrl.empty() || !announcement_)
        return;
    announcementPending_ = true;
    // The address ends with the id's absolute value, so -12 gives "&ID=12". It is built before
    // pageUrl is cleared below.
    announcement_->setUrl(announcement.pageUrl + "Magic=" + kAnnouncementMagic +
                          "&ID=" + std::to_string(std::abs(lastPopupId)));
    // Clearing the id and the announcement fields before the fetch stops a second ImageCheck from
    // asking again. The reply handler fills them from the parsed reply.
    lastPopupId = 0;
    announcement.trigger = -1;
    announcement.caption.clear();
    announcement.pageUrl.clear();
    announcement.x = announcement.y = 20;
    announcement.width = 500;
    announcement.height = 400;
    upgradeMode = 0;
    StartFetch(announcement_, loop());
}

void CDesignData::JobEnded(int job) {
    // An out-of-range job clears no flag but still lowers the count.
    if (job >= 0 && job < kDesignJobCount)
        busy_[static_cast<size_t>(job)] = false;
    --outstanding_;
    if (outstanding_ <= 0 && !announcementPending_)
        TellMainWindow();
}

void CDesignData::TellMainWindow() {
    ready_ = 1;
    hasData_ = 1;
    platform::Trace("design: ready");
    loop().send(hwndParent, kMsgDesignReady, 1, 0);
    // The flags are cleared only after the send returns, so the main window's handler can still
    // read which pictures changed.
    backgroundChanged = maskChanged = leftBarChanged = topBarChanged = false;
    affiliateChanged = brandChanged = false;
}

intptr_t CDesignData::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case kMsgDesignReply: {
        // The fetch has ended, so the worker is dropped and the object is idle again before the
        // reply is judged.
        worker_.reset();
        idle_ = 1;
        hasData_ = 1;
        DesignReply reply;
        // A rejected reply reloads the stored design. In both cases, a FetchNow that arrived
        // during the exchange is honoured afterwards.
        if (ParseDesignReply(request_->responseText(), *this, reply)) {
            ApplyReply(reply);
        } else {
            platform::Trace("design: reply rejected");
            LoadFromSettings(); // the saved design stays in force
        }
        FetchAgainIfAsked();
        return 0;
    }
    case kMsgDesignFailed:
        worker_.reset();
        idle_ = 1;
        hasData_ = 1;
        // A failed request keeps the current record but clears ready_.
        ready_ = 0;
        FetchAgainIfAsked();
        return 0;
    case kMsgDesignImageDone:
    case kMsgDesignImageFailed:
        // wParam carries the job index set as notifyParam in CreateDataWindow.
        JobEnded(static_cast<int>(wParam));
        return 0;
    case kMsgAnnouncementReply:
    case kMsgAnnouncementFailed:
        announcementPending_ = false;
        // The announcement is saved only when its reply parses. Either way, the main window is
        // told once no download is outstanding.
        if (msg == kMsgAnnouncementReply &&
            ParseAnnouncementReply(announcement_->responseText(), lastPopupId, announcement))
            SaveToSettings();
        if (outstanding_ <= 0)
            TellMainWindow();
        return 0;
    case platform::kMsgTimer:
        // Any timer message runs Fetch, whatever its id.
        Fetch();
        return 0;
    default:
        return 0;
    }
}

} // namespace data
