#include "data/DesignReplies.h"

#include "data/ReplyFields.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace data {

namespace {

constexpr int kFieldChars = 1024;

using Fields = ReplyFields;

// Reads the fields in order; the first one missing (or too long) fails every later read.
class Reader {
public:
    explicit Reader(Fields& fields) : fields_(fields) {}
    bool ok() const { return ok_; }
    bool text(std::string& out) {
        if (!ok_)
            return false;
        const char* field = fields_.next();
        if (!field)
            return ok_ = false;
        out = field;
        return true;
    }
    bool number(int& out) {
        std::string t;
        if (!text(t))
            return false;
        out = LeadingInt(t);
        return true;
    }
    std::string skip() {
        std::string t;
        text(t);
        return t;
    }

private:
    Fields& fields_;
    bool ok_ = true;
};

bool readTabs(Reader& in, int count, std::array<DesignTab, kMaxTabs>& tabs, bool left) {
    for (int i = 0; i < count; ++i) {
        DesignTab& tab = tabs[static_cast<size_t>(i)];
        int start = 0, extent = 0;
        in.text(tab.name);
        in.number(start);
        in.number(extent);
        in.text(tab.url);
        in.text(tab.tip);
        in.text(tab.action);
        if (left) {
            tab.top = start;
            tab.bottom = start + extent;
        } else {
            tab.left = start;
            tab.right = start + extent;
        }
    }
    return in.ok();
}

} // namespace

void DesignRecord::SetDefaultTabs() {
    for (int i = 0; i < kMaxTabs; ++i) {
        leftTabs[static_cast<size_t>(i)] = DesignTab{{}, {}, {}, {}, 0, 20 * i, 115, 20 * i + 20};
        topTabs[static_cast<size_t>(i)] = DesignTab{};
    }
}

int LeadingInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool ParseDesignReply(std::string_view reply, const DesignRecord& current, DesignReply& out) {
    Fields fields(reply, kDesignReplyLimit, kFieldChars);
    const char* magic = fields.next(5);
    if (!magic || std::string_view(magic) != kDesignMagic)
        return false;
    DesignReply r;
    r.record = current;
    DesignRecord& d = r.record;
    Reader in(fields);
    int flag = 0;
    in.text(d.newVersion);
    in.text(d.newVersionUrl);
    in.number(flag);
    d.upgradeMode = flag != 0 ? 1 : 0;
    in.number(d.designInterval);
    d.adFreshInterval = d.designInterval;
    in.number(d.adFreshInterval);
    in.text(d.backgroundImageUrl);
    int size = 0;
    if (in.number(size)) {
        if (size != d.backgroundImageSize)
            d.backgroundChanged = true;
        d.backgroundImageSize = size;
    }
    in.text(d.maskImageUrl);
    in.number(d.maskImageSize);
    in.text(d.tdUrl6);
    in.number(d.tdInterval);
    in.text(d.moreObs);
    in.text(d.counterSourceText);
    in.text(d.shreBoltText);
    in.text(d.shareLinkUrl);
    in.text(d.statClks);
    in.text(d.brandImageUrl);
    in.number(d.brandImageSize);
    in.text(d.brandClickUrl);
    in.text(d.bottomUrl);
    in.text(d.affiliateLogo);
    in.text(d.affiliateClick);
    in.number(d.affiliateImageSize);
    in.text(d.locMan);
    in.text(d.insWiz);
    in.text(r.extraFileUrl);
    if (in.text(d.partnerName) && d.partnerName.empty())
        d.partnerName = "Nimbolt";
    in.number(d.tvNetwork);
    in.text(d.zone);
    in.text(d.fips);
    in.number(d.level);
    for (int* v : {&d.dataR,
                   &d.dataG,
                   &d.dataB,
                   &d.dataShadowR,
                   &d.dataShadowG,
                   &d.dataShadowB,
                   &d.dataShadowDepth,
                   &d.arrowR,
                   &d.arrowG,
                   &d.arrowB,
                   &d.conditionR,
                   &d.conditionG,
                   &d.conditionB,
                   &d.conditionShadowR,
                   &d.conditionShadowG,
                   &d.conditionShadowB,
                   &d.conditionShadowDepth,
                   &d.fillerR,
                   &d.fillerG,
                   &d.fillerB,
                   &d.titleR,
                   &d.titleG,
                   &d.titleB,
                   &d.titleShadowR,
                   &d.titleShadowG,
                   &d.titleShadowB,
                   &d.titleShadowDepth,
                   &d.adDormantFreshInterval,
                   &d.timeToDormant,
                   &d.lastPopupId,
                   &d.announcement.trigger})
        in.number(*v);
    in.text(d.announcement.caption);
    in.text(d.announcement.pageUrl);
    for (int* v : {&d.announcement.x, &d.announcement.y, &d.announcement.width,
                   &d.announcement.height, &flag})
        in.number(*v);
    d.announcement.preload = flag != 0 ? 1 : 0;
    for (int i = 69; i <= 72; ++i)
        in.skip();

    if (!in.number(d.customLinkNum) || d.customLinkNum > kMaxCustomLinks)
        return false;
    d.customLinkNum = std::max(d.customLinkNum, 0);
    for (int i = 0; i < kMaxCustomLinks; ++i) {
        DesignLink& link = d.customLinks[static_cast<size_t>(i)];
        link = DesignLink{};
        if (i < d.customLinkNum) {
            in.text(link.name);
            in.text(link.url);
        }
    }

    in.text(d.leftNavImageUrl);
    in.number(d.leftNavImageSize);
    if (!in.number(d.leftNavTabCount) || d.leftNavTabCount > kMaxTabs)
        return false;
    d.leftNavTabCount = std::max(d.leftNavTabCount, 0);
    if (!readTabs(in, d.leftNavTabCount, d.leftTabs, true))
        return false;
    in.text(d.topNavImageUrl);
    in.number(d.topNavImageSize);
    if (!in.number(d.topNavTabCount) || d.topNavTabCount > kMaxTabs)
        return false;
    d.topNavTabCount = std::max(d.topNavTabCount, 0);
    if (!readTabs(in, d.topNavTabCount, d.topTabs, false))
        return false;
    in.skip();
    in.skip();
    in.text(d.reqParas);
    in.text(r.skinCodes);
    in.text(d.announcement.trackingUrl);
    if (!in.ok())
        return false;
    out = std::move(r);
    return true;
}

void ApplyCounterText(const std::string& text, DesignRecord& record) {
    const size_t first = text.find('-');
    if (first == std::string::npos) {
        record.startCount = record.endCount = 0;
        record.downloadText.clear();
        return;
    }
    record.startCount = LeadingInt(std::string_view(text).substr(0, first));
    record.endCount = LeadingInt(std::string_view(text).substr(first + 1));
    if (record.endCount < record.startCount)
        record.startCount = record.endCount = 0;
    const size_t second = text.find('-', first + 1);
    if (second != std::string::npos) {
        std::string suffix = text.substr(second + 1);
        std::erase(suffix, ' ');
        record.downloadText = suffix;
    }
}

bool ParseAnnouncementReply(std::string_view reply, int& id, Announcement& announcement) {
    Fields fields(reply, reply.size(), kFieldChars);
    const char* magic = fields.next(3);
    if (!magic || std::string_view(magic) != kAnnouncementMagic)
        return false;
    Reader in(fields);
    Announcement a = announcement;
    int newId = 0, flag = 0;
    in.number(newId);
    in.number(a.trigger);
    in.text(a.caption);
    in.text(a.pageUrl);
    in.number(a.x);
    in.number(a.y);
    in.number(a.width);
    in.number(a.height);
    in.number(flag);
    if (!in.ok())
        return false;
    a.preload = flag != 0 ? 1 : 0;
    id = newId;
    announcement = std::move(a);
    return true;
}

} // namespace data
