#include "ui/PageActions.h"

#include "platform/Trace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace ui {
namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Removes every occurrence of `marker` (compared without regard to case).
std::string RemoveAll(std::string text, std::string_view marker) {
    std::string upper = Upper(text);
    size_t at = 0;
    while ((at = upper.find(marker, at)) != std::string::npos) {
        text.erase(at, marker.size());
        upper.erase(at, marker.size());
    }
    return text;
}

// The text between the first "=" at or after `from` and the next `end`; nothing when either is
// missing.
bool ValueAfter(const std::string& text, size_t from, char end, std::string& value) {
    const size_t equals = text.find('=', from);
    if (equals == std::string::npos)
        return false;
    const size_t stop = text.find(end, equals + 1);
    if (stop == std::string::npos)
        return false;
    value = text.substr(equals + 1, stop - equals - 1);
    return true;
}

enum class Argument {
    None,
    FiveCharacters, // the 5 characters after the "=" that follows the word
    UpToSemicolon,
    SkinCode, // up to ";", letters and digits only
    UpToAmpersand,
    WholeAddress,
    PageDigit,    // one digit right after the word
    ZipAndStation // "_ZIP_=...;" and "_STATION_ID_=...;"
};

enum class Cancel { Always, WhenValue, Never };

struct ActionRule {
    std::string_view word;
    std::string_view otherWord; // matches as well; empty when there is none
    PageActionKind kind;
    Argument argument;
    Cancel cancel;
};

// First match wins, in this order.
constexpr std::array kActions{
    ActionRule{"_BOLT_ACTION_ENTER_ZIP_", "", PageActionKind::EnterZip, Argument::FiveCharacters,
               Cancel::Always},
    ActionRule{"_BOLT_ACTION_LIVE_", "_RETURN_LIVE", PageActionKind::Live, Argument::None,
               Cancel::Always},
    ActionRule{"_BOLT_ACTION_CHANGE_SKIN_", "", PageActionKind::ChangeSkin, Argument::SkinCode,
               Cancel::WhenValue},
    ActionRule{"_BOLT_ACTION_TAB_DOWN_", "", PageActionKind::TabDown, Argument::UpToAmpersand,
               Cancel::Never},
    ActionRule{"_BOLT_ACTION_SET_TAB_", "", PageActionKind::SetTab, Argument::UpToAmpersand,
               Cancel::WhenValue},
    ActionRule{"_BOLT_ACTION_BOLT_WINDOW_", "_EXT_WIN", PageActionKind::WebPopup,
               Argument::WholeAddress, Cancel::Always},
    ActionRule{"_BOLT_ACTION_PREFERENCES_DIALOG_", "", PageActionKind::Preferences,
               Argument::PageDigit, Cancel::Always},
    ActionRule{"_BOLT_ACTION_INSTALL_WIZARD_", "", PageActionKind::InstallWizard, Argument::None,
               Cancel::Always},
    ActionRule{"_BOLT_ACTION_CHANGE_LOCATION_", "", PageActionKind::ChangeLocation, Argument::None,
               Cancel::Always},
    ActionRule{"_BOLT_ACTION_MENU_", "", PageActionKind::Menu, Argument::None, Cancel::Always},
    ActionRule{"_BOLT_ACTION_GO_LIVE_", "", PageActionKind::GoLive, Argument::ZipAndStation,
               Cancel::Always},
    ActionRule{"_BOLT_ACTION_IE_", "", PageActionKind::OpenOutside, Argument::None, Cancel::Always},
    ActionRule{"_BOLT_ACTION_EXE_", "", PageActionKind::Ignore, Argument::None, Cancel::Always},
};

constexpr size_t kMaxLocationField = 20;
constexpr size_t kMaxSkinCode = 20;

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool LettersAndDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// What may be stored as a ZIP code and sent in every request: five digits.
bool IsZipCode(const std::string& text) {
    return text.size() == 5 && AllDigits(text);
}

// Finds the rule's word (or its other word) at or after `from`.
size_t FindWord(const std::string& upper, const ActionRule& rule, size_t from) {
    size_t at = upper.find(rule.word, from);
    if (at == std::string::npos && !rule.otherWord.empty())
        at = upper.find(rule.otherWord, from);
    return at;
}

bool ReadArgument(const ActionRule& rule, const std::string& address, const std::string& upper,
                  size_t target, size_t wordAt, PageAction& action) {
    switch (rule.argument) {
    case Argument::None:
        return false;
    case Argument::FiveCharacters: {
        const size_t equals = upper.find('=', wordAt);
        if (equals == std::string::npos)
            return false;
        // A ZIP code is five digits; anything else (a shorter one ended by the next field, text
        // that would travel unescaped in every request) is no ZIP code.
        const std::string zip = upper.substr(equals + 1, 5);
        if (!IsZipCode(zip))
            return false;
        action.value = zip;
        return true;
    }
    case Argument::UpToSemicolon:
        return ValueAfter(upper, wordAt, ';', action.value);
    case Argument::SkinCode: {
        std::string code;
        if (!ValueAfter(upper, wordAt, ';', code))
            return false;
        // The action was asked for; only a code of letters and digits is taken.
        if (!code.empty() && code.size() <= kMaxSkinCode && LettersAndDigits(code))
            action.value = code;
        return true;
    }
    case Argument::UpToAmpersand:
        return ValueAfter(upper, wordAt, '&', action.value);
    case Argument::WholeAddress:
        action.value = address;
        return true;
    case Argument::PageDigit: {
        const size_t next = wordAt + rule.word.size();
        if (next < upper.size() && std::isdigit(static_cast<unsigned char>(upper[next])))
            action.page = upper[next] - '0';
        return false;
    }
    case Argument::ZipAndStation: {
        const size_t zipAt = upper.find("_ZIP_", target);
        std::string zip, station;
        if (zipAt == std::string::npos || !ValueAfter(upper, zipAt, ';', zip) || !IsZipCode(zip))
            return false;
        const size_t stationAt = upper.find("_STATION_ID_", target);
        if (stationAt == std::string::npos || !ValueAfter(upper, stationAt, ';', station) ||
            !LettersAndDigits(station))
            return false;
        action.value = zip.substr(0, kMaxLocationField);
        action.station = station.substr(0, kMaxLocationField);
        return true;
    }
    }
    return false;
}

int NumberAfter(const std::string& address, const std::string& upper, std::string_view key,
                int fallback) {
    std::string value;
    const size_t at = upper.find(key);
    if (at == std::string::npos || !ValueAfter(address, at + key.size(), '&', value))
        return fallback;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || number <= 0 || number > 10000)
        return fallback;
    return static_cast<int>(number);
}

} // namespace

PageAction ParsePageAction(const std::string& address) {
    PageAction action;
    const std::string upper = Upper(address);
    const size_t target = upper.find("_TARGET");
    if (target == std::string::npos)
        return action;

    if (upper.find("_BOLT_ACTION_GUTS_", target) != std::string::npos) {
        action.kind = PageActionKind::Guts;
        action.value =
            RemoveAll(RemoveAll(address, "_TARGET:_BOLT_ACTION_GUTS_"), "_BOLT_ACTION_GUTS_");
        action.cancel = true;
        return action;
    }

    for (const ActionRule& rule : kActions) {
        const size_t wordAt = FindWord(upper, rule, target);
        if (wordAt == std::string::npos)
            continue;
        action.kind = rule.kind;
        const bool found = ReadArgument(rule, address, upper, target, wordAt, action);
        action.cancel =
            rule.cancel == Cancel::Always || (rule.cancel == Cancel::WhenValue && found);
        if (rule.kind == PageActionKind::OpenOutside)
            action.value =
                RemoveAll(RemoveAll(RemoveAll(address, "_TARGET:_BOLT_ACTION_IE_"), "_TARGET"),
                          "_BOLT_ACTION_IE_");
        return action;
    }
    return action; // "_TARGET" without a known word: the page navigates
}

PopupArgs ParsePopupArgs(const std::string& address) {
    PopupArgs args;
    const std::string upper = Upper(address);
    args.width = NumberAfter(address, upper, "_CX", 400);
    args.height = NumberAfter(address, upper, "_CY", 400);
    const size_t titleAt = upper.find("_TITLE");
    std::string title;
    if (titleAt != std::string::npos && ValueAfter(address, titleAt + 6, '&', title)) {
        std::string plain;
        for (size_t i = 0; i < title.size(); ++i) {
            if (title[i] == '+') {
                plain += ' ';
            } else if (title.compare(i, 3, "%20") == 0) {
                plain += ' ';
                i += 2;
            } else {
                plain += title[i];
            }
        }
        args.title = plain;
    }
    return args;
}

bool MayOpenOutside(const std::string& address) {
    if (address.size() <= 9)
        return false;
    const std::string upper = Upper(address.substr(0, 8));
    return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://") ||
           upper.starts_with("MAILTO:");
}

OutsideOpen DecideOutsideOpen(const std::string& address, bool userClick) {
    if (!MayOpenOutside(address))
        return OutsideOpen::RefusedAddress;
    return userClick ? OutsideOpen::Open : OutsideOpen::RefusedNoClick;
}

bool OpenOutsideIfAllowed(const std::string& address, bool userClick, const char* from,
                          const std::function<void(const std::string&)>& open) {
    const OutsideOpen verdict = DecideOutsideOpen(address, userClick);
    if (verdict != OutsideOpen::Open) {
        platform::Trace(
            std::string(from) + ": refused to open outside (" +
            (verdict == OutsideOpen::RefusedNoClick ? "no click" : "not a web address") + ") " +
            address.substr(0, 200));
        return false;
    }
    if (open)
        open(address);
    return true;
}

} // namespace ui
