#pragma once
// A player's picture from the web on the Image of its object: only http(s) addresses are
// asked for (never "Null"), with at most 3 redirects, 1 MiB and 10 s; the picture's size is
// checked before it is decoded (at most 2048 x 2048) and it is cut to a centred square of at
// most 128 x 128. Every Load first puts back the picture the image had before the first one
// (its placeholder), which any failure leaves in place. A new Load replaces the one on its
// way; the download ends with the object. The download goes on while the object is hidden
// (a board on another tab); the picture is put in place once it shows.
#include <glm/vec4.hpp>

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/web/Web.h"
#include "engine/widgets/Pictures.h"

class WebPicture : public engine::Component {
public:
    static constexpr int kSide = 128;
    static constexpr int kMaxDecodedSide = 2048;
    // Pictures decoded in one frame at most: when a board's thirty arrive together the
    // decoding is spread over frames instead of stalling one.
    static constexpr int kDecodesPerFrame = 1;

    // Starts loading `address` into the object's Image; false when it is not http(s).
    bool Load(const std::string& address);
    // A picture that arrived while the object was hidden is shown when it is shown again.
    void OnEnable() override;

private:
    engine::Routine Download();
    engine::web::Request request_;
    engine::PictureSprite sprite_;
    std::string address_;  // the one on its way or shown
    std::optional<std::string> placeholder_;
    glm::vec4 placeholderTint_{1};  // the placeholder's colour; a picture is drawn untinted
};

// Loads `address` with the object's WebPicture, adding one when it has none.
void LoadPictureOn(engine::GameObject* object, const std::string& address);

// Whether an address is one a picture is asked for.
bool IsPictureAddress(std::string_view address);
