#pragma once

#include "settings/Profile.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace settings {

// How a string key is kept in the store. PlainWritten keys are written plain but read decoded
// when the stored value is in the encoded form (what an older writer left).
enum class Storage { Plain, Encoded, PlainWritten };

// An integer key with its default: where it lives and what a missing (or not integer) value
// reads as. A default that depends on the system comes from `fallbackOf` instead.
struct IntKey {
    IntKey(std::string section_, std::string name_, int fallback_ = 0,
           std::function<int()> fallbackOf_ = {})
        : section(std::move(section_)), name(std::move(name_)), fallback(fallback_),
          fallbackOf(std::move(fallbackOf_)) {}

    std::string section;
    std::string name;
    int fallback = 0;
    std::function<int()> fallbackOf;

    int defaultValue() const { return fallbackOf ? fallbackOf() : fallback; }
    int Read(Profile& profile) const;
    bool Write(Profile& profile, int value) const;
    bool Increase(Profile& profile) const { return Write(profile, Read(profile) + 1); } // a count
};

// A string key with its default and its storage form. Encoded keys read plain values too.
struct TextKey {
    TextKey(std::string section_, std::string name_, std::string fallback_ = "",
            Storage storage_ = Storage::Plain, std::function<std::string()> fallbackOf_ = {})
        : section(std::move(section_)), name(std::move(name_)), fallback(std::move(fallback_)),
          storage(storage_), fallbackOf(std::move(fallbackOf_)) {}

    std::string section;
    std::string name;
    std::string fallback;
    Storage storage = Storage::Plain;
    std::function<std::string()> fallbackOf;

    std::string defaultValue() const { return fallbackOf ? fallbackOf() : fallback; }
    std::string Read(Profile& profile) const;
    bool Write(Profile& profile, const std::string& value) const;
};

// The keys of one owner, each bound to the field of the owner's record that holds it. Loading
// reads them in table order; an entry with a condition is read (and written) only while the
// condition holds for what was loaded before it (a tab beyond the stored tab count is not).
template <class Record> class KeyTable {
public:
    using IntRef = std::function<int&(Record&)>;
    using TextRef = std::function<std::string&(Record&)>;
    using Condition = std::function<bool(const Record&)>;

    struct Entry {
        std::variant<IntKey, TextKey> key;
        IntRef intField;
        TextRef textField;
        Condition when;
        bool loads = true;  // false: written only (a value a reply derives)
        Condition saveWhen; // written only while this holds

        const std::string& section() const {
            return std::visit([](const auto& k) -> const std::string& { return k.section; }, key);
        }
        const std::string& name() const {
            return std::visit([](const auto& k) -> const std::string& { return k.name; }, key);
        }
    };

    KeyTable& add(IntKey key, IntRef field, Condition when = {}) {
        entries_.push_back({std::move(key), std::move(field), {}, std::move(when), true, {}});
        return *this;
    }
    KeyTable& add(TextKey key, TextRef field, Condition when = {}) {
        entries_.push_back({std::move(key), {}, std::move(field), std::move(when), true, {}});
        return *this;
    }

    // The entry added last is written but never read back.
    KeyTable& saveOnly() {
        entries_.back().loads = false;
        return *this;
    }
    // The entry added last is written only while `condition` holds.
    KeyTable& saveWhen(Condition condition) {
        entries_.back().saveWhen = std::move(condition);
        return *this;
    }

    void Load(Profile& profile, Record& record) const {
        for (const Entry& e : entries_) {
            if (!e.loads || (e.when && !e.when(record)))
                continue;
            if (const auto* k = std::get_if<IntKey>(&e.key))
                e.intField(record) = k->Read(profile);
            else
                e.textField(record) = std::get<TextKey>(e.key).Read(profile);
        }
    }

    void Save(Profile& profile, const Record& record) const {
        Record& r = const_cast<Record&>(record); // the field references are only read
        for (const Entry& e : entries_) {
            if ((e.when && !e.when(record)) || (e.saveWhen && !e.saveWhen(record)))
                continue;
            if (const auto* k = std::get_if<IntKey>(&e.key))
                k->Write(profile, e.intField(r));
            else
                std::get<TextKey>(e.key).Write(profile, e.textField(r));
        }
    }

    // Every field at its key's default (conditions aside).
    void SetDefaults(Record& record) const {
        for (const Entry& e : entries_) {
            if (const auto* k = std::get_if<IntKey>(&e.key))
                e.intField(record) = k->defaultValue();
            else
                e.textField(record) = std::get<TextKey>(e.key).defaultValue();
        }
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// A key name with its number: "LeftTabTop" and 3 give "LeftTabTop3".
inline std::string Numbered(const std::string& name, int i) {
    return name + std::to_string(i);
}

// A family of keys told apart by a number in the name ("File3Done" is prefix "File", suffix
// "Done"); `At(i)` is the key of number i, with the family's default and storage.
struct NumberedIntKey {
    std::string section;
    std::string prefix;
    std::string suffix;
    int fallback = 0;

    IntKey At(int i) const { return IntKey(section, Numbered(prefix, i) + suffix, fallback); }
};

struct NumberedTextKey {
    std::string section;
    std::string prefix;
    std::string suffix;
    std::string fallback;
    Storage storage = Storage::Plain;
    std::function<std::string(int)> fallbackOf = {}; // a default that depends on the number

    TextKey At(int i) const {
        return TextKey(section, Numbered(prefix, i) + suffix, fallbackOf ? fallbackOf(i) : fallback,
                       storage);
    }
};

// Keys of one section whose names come at run time (names a page or a reply gives), all of one
// type, storage and default.
struct NamedIntKey {
    std::string section;
    int fallback = 0;

    IntKey Named(const std::string& name) const { return IntKey(section, name, fallback); }
};

struct NamedTextKey {
    std::string section;
    std::string fallback;
    Storage storage = Storage::Plain;

    TextKey Named(const std::string& name) const {
        return TextKey(section, name, fallback, storage);
    }
};

} // namespace settings
