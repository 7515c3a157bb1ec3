#include "data/PictureKind.h"

#include <cctype>
#include <string>

namespace data {

PictureKind PictureKindOfName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return PictureKind::None;
    std::string extension;
    for (char c : name.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "jpg" || extension == "jpeg")
        return PictureKind::Jpeg;
    if (extension == "png")
        return PictureKind::Png;
    if (extension == "gif")
        return PictureKind::Gif;
    if (extension == "bmp")
        return PictureKind::Bmp;
    return PictureKind::None;
}

bool StartsAsPicture(PictureKind kind, std::string_view firstBytes) {
    using namespace std::string_view_literals;
    switch (kind) {
    case PictureKind::Jpeg:
        return firstBytes.starts_with("\xFF\xD8\xFF"sv);
    case PictureKind::Png:
        return firstBytes.starts_with("\x89PNG\r\n\x1A\n"sv);
    case PictureKind::Gif:
        return firstBytes.starts_with("GIF87a"sv) || firstBytes.starts_with("GIF89a"sv);
    case PictureKind::Bmp:
        return firstBytes.starts_with("BM"sv);
    case PictureKind::None:
        return false;
    }
    return false;
}

} // namespace data
