#pragma once
// The picture a new account gets on the social server: a mirrored five-by-five pattern of
// squares in one colour on white, drawn from a seed (the account's id), 128 x 128 pixels.
// The same seed always gives the same picture.
#include <string_view>

#include "engine/text/Bitmap.h"

namespace social_rules {

inline constexpr int kAvatarSide = 128;

engine::Bitmap AvatarPicture(std::string_view seed);

} // namespace social_rules
