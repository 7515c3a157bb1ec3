// Checks that hold for every key table: what a loader gives for missing keys, for values of the
// wrong type and for encoded values, and that every stored key reads back into its own field.
#pragma once

#include "settings/KeyTable.h"
#include "settings/Profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace key_checks {

template <class Record> using Loader = std::function<Record()>;

template <class Record>
std::string valueOf(const typename settings::KeyTable<Record>::Entry& e, Record& r) {
    if (std::holds_alternative<settings::IntKey>(e.key))
        return std::to_string(e.intField(r));
    return e.textField(r);
}

template <class Record> std::string defaultOf(const typename settings::KeyTable<Record>::Entry& e) {
    if (const auto* k = std::get_if<settings::IntKey>(&e.key))
        return std::to_string(k->defaultValue());
    return std::get<settings::TextKey>(e.key).defaultValue();
}

// Every field is its key's default after loading `record` from an empty store, and again after
// every key was stored with the wrong type (text for an integer, an integer for a text).
template <class Record>
void ExpectDefaultsWhenMissingOrMistyped(const settings::KeyTable<Record>& table,
                                         settings::Profile& profile, const Loader<Record>& load) {
    Record fresh = load();
    for (const auto& e : table.entries())
        EXPECT_EQ(valueOf(e, fresh), defaultOf<Record>(e)) << e.section() << "/" << e.name();
    for (const auto& e : table.entries()) {
        if (std::holds_alternative<settings::IntKey>(e.key))
            profile.WriteProfileString(e.section(), e.name(), "12");
        else
            profile.WriteProfileInt(e.section(), e.name(), 12);
    }
    Record mistyped = load();
    for (const auto& e : table.entries())
        EXPECT_EQ(valueOf(e, mistyped), defaultOf<Record>(e))
            << e.section() << "/" << e.name() << " stored with the wrong type";
}

// Each text key stored in the encoded form reads back as its text when the key is encoded, and
// as the stored characters when it is plain; plain values read back as they are either way.
template <class Record>
void ExpectEncodedKeysDecoded(const settings::KeyTable<Record>& table, settings::Profile& profile,
                              const Loader<Record>& load) {
    for (bool encodedForm : {true, false}) {
        for (const auto& e : table.entries())
            if (std::holds_alternative<settings::TextKey>(e.key) && e.loads) {
                const std::string text = "v" + e.name();
                if (encodedForm)
                    profile.WriteProfileStringEncoded(e.section(), e.name(), text);
                else
                    profile.WriteProfileString(e.section(), e.name(), text);
            }
        Record r = load();
        for (const auto& e : table.entries()) {
            const auto* k = std::get_if<settings::TextKey>(&e.key);
            if (!k || !e.loads || (e.when && !e.when(r)))
                continue;
            const std::string text = "v" + e.name();
            const std::string stored = profile.GetProfileString(e.section(), e.name());
            const bool decoded = !encodedForm || k->storage != settings::Storage::Plain;
            EXPECT_EQ(e.textField(r), decoded ? text : stored)
                << e.section() << "/" << e.name() << (encodedForm ? " encoded" : " plain");
        }
    }
}

} // namespace key_checks
