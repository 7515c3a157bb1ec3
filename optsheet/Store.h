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

    // One key of the program's tables, in its own form and with its own default. Texts stored
    // encoded are read decoded, and written encoded when the text is 1 to 4095 bytes, while the
    // library's switch is on.
    int read(const settings::IntKey& key) const {
        return readInt(key.section, key.name, key.defaultValue());
    }
    void write(const settings::IntKey& key, int value) const {
        writeInt(key.section, key.name, value);
    }
    std::string read(const settings::TextKey& key) const { return readText(key); }
    void write(const settings::TextKey& key, const std::string& value) const {
        writeText(key, value);
    }

    // A page's key table, each key in its own form.
    template <class Record>
    void load(const settings::KeyTable<Record>& table, Record& record) const {
        if (!attached())
            return;
        for (const auto& e : table.entries()) {
            if (const auto* k = std::get_if<settings::IntKey>(&e.key))
                e.intField(record) = read(*k);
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
                write(*k, e.intField(record));
            else
                writeText(std::get<settings::TextKey>(e.key), e.textField(record));
        }
    }

    // The client number ("Reg"/"WXID"), decoded or plain by "Reg"/"DEC", at most 16 characters.
    std::string clientNumber() const;

private:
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
    std::string readText(const settings::TextKey& key) const;
    void writeText(const settings::TextKey& key, const std::string& value) const;

    settings::Profile* host_;
    bool encode_;
};

} // namespace optsheet
