#include "update/UpdateList.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <set>

namespace update {

namespace {

// Fields that each end with "|".
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next() {
        const size_t bar = text_.find('|', pos_);
        if (bar == std::string_view::npos)
            return std::nullopt;
        const std::string_view field = text_.substr(pos_, bar - pos_);
        pos_ = bar + 1;
        return field;
    }
    size_t position() const { return pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Digits only, at most `maxDigits` of them (so the value cannot overflow).
std::optional<int64_t> Digits(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> Decimal(std::string_view text, int64_t limit) {
    const auto value = Digits(text, 10);
    if (!value || *value > limit)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Seconds since 1970, up to the year 5000.
std::optional<int64_t> Seconds(std::string_view text) {
    return Digits(text, 11);
}

bool IsHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::string LowerHex(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 || !IsHex(hex))
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// "7.1", "10.02b": 1 to 16 letters, digits and dots, starting with a digit.
bool IsVersionText(std::string_view text) {
    if (text.empty() || text.size() > kMaxListVersion || text.front() < '0' || text.front() > '9')
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || (c >= 'a' && c <= 'z') ||
              (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string LocalNameOf(std::string_view address) {
    const size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

} // namespace

void SplitProgramField(std::string_view field, std::string& program, std::string& parameters) {
    const size_t blank = field.find(' ');
    if (blank != std::string_view::npos && blank >= 5) {
        program = field.substr(0, blank);
        parameters = field.substr(blank + 1);
    } else {
        program = field;
        parameters.clear();
    }
}

bool IsSafeLocalName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLocalName || name.front() == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<UpdateList> ParseUpdateList(std::string_view reply) {
    FieldReader reader(reply);
    UpdateList list;
    const auto tag = reader.next();
    if (!tag || tag->substr(0, 2) != "47")
        return std::nullopt;
    const auto programField = reader.next();
    if (!programField)
        return std::nullopt;
    SplitProgramField(*programField, list.program, list.parameters);
    if (list.program.size() > kMaxProgram || list.parameters.size() > kMaxParameters)
        return std::nullopt;
    const auto runMode = reader.next();
    const auto count = reader.next();
    if (!runMode || !count)
        return std::nullopt;
    const auto mode = Decimal(*runMode, INT32_MAX);
    const auto n = Decimal(*count, kMaxListedFiles);
    if (!mode || !n)
        return std::nullopt;
    list.runMode = *mode;
    std::set<std::string> names;
    for (int i = 0; i < *n; ++i) {
        const auto address = reader.next();
        const auto size = reader.next();
        const auto checksum = reader.next();
        if (!address || !size || !checksum || address->size() > kMaxFileAddress)
            return std::nullopt;
        UpdateFile file;
        file.address = *address;
        file.localName = LocalNameOf(*address);
        const auto sizeValue = Decimal(*size, INT32_MAX);
        const auto crcValue = Decimal(*checksum, 65535);
        if (!sizeValue || !crcValue || !IsSafeLocalName(file.localName) ||
            !names.insert(file.localName).second)
            return std::nullopt;
        file.size = *sizeValue;
        file.checksum = *crcValue;
        list.files.push_back(std::move(file));
    }
    // The trailer: with no files one terminated field is still required; a signing service's
    // digests and signature follow the files.
    size_t fieldStart = reader.position();
    auto extra = reader.next();
    if (list.files.empty() && !extra)
        return std::nullopt;
    while (extra) {
        if (extra->substr(0, 7) == "sha256:") {
            std::string_view digests = extra->substr(7);
            std::vector<std::string> parts;
            while (!digests.empty()) {
                const size_t comma = digests.find(',');
                parts.emplace_back(digests.substr(0, comma));
                digests = comma == std::string_view::npos ? "" : digests.substr(comma + 1);
            }
            if (parts.size() != list.files.size())
                return std::nullopt;
            for (size_t i = 0; i < parts.size(); ++i) {
                if (parts[i].size() != 64 || !IsHex(parts[i]))
                    return std::nullopt;
                list.files[i].sha256 = LowerHex(parts[i]);
            }
        } else if (extra->substr(0, 8) == "version:") {
            list.version = extra->substr(8);
            if (!IsVersionText(list.version))
                return std::nullopt;
        } else if (extra->substr(0, 8) == "expires:") {
            const auto expires = Seconds(extra->substr(8));
            if (!expires)
                return std::nullopt;
            list.expires = *expires;
        } else if (extra->substr(0, 8) == "ed25519:") {
            list.signature = extra->substr(8);
            list.signedPart = reply.substr(0, fieldStart);
            break; // nothing after the signature counts
        }
        fieldStart = reader.position();
        extra = reader.next();
    }
    return list;
}

uint16_t Crc16Arc(std::string_view bytes, uint16_t crc) {
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    return crc;
}

std::optional<uint16_t> Crc16ArcOfFile(const std::string& path, int64_t* size) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return std::nullopt;
    uint16_t crc = 0;
    int64_t total = 0;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        crc = Crc16Arc({buffer, got}, crc);
        total += static_cast<int64_t>(got);
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    if (size)
        *size = total;
    return crc;
}

std::string Sha256OfFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return {};
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        if (EVP_DigestUpdate(ctx.get(), buffer, got) != 1)
            return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (std::ferror(file.get()) || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return {};
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

bool VerifyListSignature(std::string_view message, std::string_view signatureHex,
                         std::string_view publicKey) {
    const auto signature = FromHex(signatureHex);
    if (!signature || signature->size() != 64 || publicKey.size() != 32)
        return false;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    publicKey.size()),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                            signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

std::string WhyListIsUntrusted(const UpdateList& list, std::string_view publicKey,
                               std::string_view version, int64_t now) {
    if (publicKey.empty())
        return "this build trusts no update publisher";
    if (list.signature.empty())
        return "the update list is not signed";
    if (!VerifyListSignature(list.signedPart, list.signature, publicKey))
        return "the update list's signature is not the publisher's";
    if (list.version.empty() || list.expires == 0)
        return "the update list names no version or no expiry";
    if (list.version != version)
        return "the update list installs " + list.version + ", not the offered " +
               std::string(version);
    if (list.expires <= now)
        return "the update list has expired";
    bool listed = false;
    for (const UpdateFile& file : list.files) {
        if (file.sha256.empty())
            return "the update list has no digests";
        listed = listed || file.localName == list.program;
    }
    if (!listed)
        return "the program to run is not one of the listed files";
    return {};
}

} // namespace update
