#pragma once

#include <string_view>

namespace data {

// The picture formats the skin and logo files may come in.
enum class PictureKind { None, Jpeg, Png, Gif, Bmp };

// The kind a file name promises by its extension (".jpg"/".jpeg", ".png", ".gif", ".bmp", any
// letter case); None for any other name.
PictureKind PictureKindOfName(std::string_view name);

// Whether the first bytes of a file are those of a picture of `kind`. None matches nothing.
bool StartsAsPicture(PictureKind kind, std::string_view firstBytes);

// How many first bytes StartsAsPicture needs at most.
constexpr size_t kPictureSignatureBytes = 8;

} // namespace data
