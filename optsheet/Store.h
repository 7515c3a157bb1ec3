#pragma once

// The preferences library's way to the host's settings store. The library keeps no settings of
// its own: every read and write goes to the profile of the application that opened the sheet.

#include "settings/KeyTable.h"
#include "settings/Profile.h"

#include <optional>
#include <string>

namespace optsheet {

// Library-wide state, one per process: the host's profile (set by every entry point, never
// owned) and the library's own switch for encoded strings, which starts on and is turned off for
// good by a "weather.adm" in the current directory.
struct LibraryState {
    settings::Profile* host = nullptr;
    bool encodeValues = true;
};
LibraryState& Library();

// What every entry point does first: take the host, then look for the marker file.
void EnterLibrary(settings::Profile* host);

// The accessors every page uses. Without a host, reads give their defaults (strings: empty) and
// writes do nothing.
class Store {
public:
    Store(settings::Profile* host, bool encodeValues) : host_(host), encode_(encodeValues) {}
    // The library's host and switch as they are now.
    static Store Current();

    bool attached() const { return host_ != nullptr; }
    settings::Profile* host() const { return host_; }

    int readInt(const std::string& section, const std::string& key, int fallback) const;
    void writeInt(const std::string& section, const std::string& key, int value) const;
    std::string readPlain(const std::string& section, const std::string& key,
                          const std::string& fallback) const;
    void writePlain(const std::string& section, const std::string& key,
                    const std::string& value) const;
    // Decoded when encoding is on and the stored value is in the encoded form.
    std::string readDecoded(const std::string& section, const std::string& key,
                            const std::string& fallback) const;
    // Encoded when encoding is on and the text is 1 to 4095 bytes, else as it is.
    void writeEncoded(const std::string& section, const std::string& key,
                      const std::string& value) const;

    // A page's key table, each key in its own form.
    template <class Record>
    void load(const settings::KeyTable<Record>& table, Record& record) const {
        if (!attached())
            return;
        for (const auto& e : table.entries()) {
            if (const auto* k = std::get_if<settings::IntKey>(&e.key))
                e.intField(record) = readInt(k->section, k->name, k->defaultValue());
            else
                e.textField(record) = readText(std::get<settings::TextKey>(e.key));
        }
    }
    template <class Record>
    void save(const settings::KeyTable<Record>& table, Record& record) const {
        if (!attached())
            return;
        for (const auto& e : table.entries()) {
            if (const auto* k = std::get_if<settings::IntKey>(&e.key))
                writeInt(k->section, k->name, e.intField(record));
            else
                writeText(std::get<settings::TextKey>(e.key), e.textField(record));
        }
    }

    // "Reg"/"WXID", decoded or plain by "Reg"/"DEC", at most 16 characters.
    std::string clientNumber() const;

private:
    std::string readText(const settings::TextKey& key) const;
    void writeText(const settings::TextKey& key, const std::string& value) const;

    settings::Profile* host_;
    bool encode_;
};

} // namespace optsheet
