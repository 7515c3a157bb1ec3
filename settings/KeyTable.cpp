#include "settings/KeyTable.h"

namespace settings {

int IntKey::Read(Profile& profile) const {
    return profile.GetProfileInt(section, name, defaultValue());
}

bool IntKey::Write(Profile& profile, int value) const {
    return profile.WriteProfileInt(section, name, value);
}

std::string TextKey::Read(Profile& profile) const {
    if (storage != Storage::Plain)
        return profile.GetProfileStringDecoded(section, name, defaultValue());
    return profile.GetProfileString(section, name, defaultValue());
}

bool TextKey::Write(Profile& profile, const std::string& value) const {
    if (storage == Storage::Encoded)
        return profile.WriteProfileStringEncoded(section, name, value);
    return profile.WriteProfileString(section, name, value);
}

} // namespace settings
