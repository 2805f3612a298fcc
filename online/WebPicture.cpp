/*
 * Downloads a web picture and swaps it into its object's Image, with the earlier sprite kept as
 * the fallback. Load resets the image and starts a request, and the Download routine waits for the
 * reply, then for a decode turn shared by every WebPicture, before it decodes and shows the
 * result. request_ stays in the member during both waits, so OnEnable can start Download again for
 * a request nobody has finished.
 */
#include "online/WebPicture.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/widgets/Widgets.h"

namespace {

// Whether a picture may be decoded in this frame; counts it when it may.
bool TakeDecodeTurn() {
    // Static, so all pictures draw on one count. With one decode a frame, three replies arriving
    // in frame 10 are decoded in frames 10, 11 and 12.
    static std::int64_t frame = -1;
    static int used = 0;
    const std::int64_t now = engine::Time().frameCount;
    if (now != frame) {
        frame = now;
        used = 0;
    }
    if (used >= WebPicture::kDecodesPerFrame) return false;
    ++used;
    return true;
}

} // namespace

bool IsPictureAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

void LoadPictureOn(engine::GameObject* object, const std::string& address) {
    if (!object) return;
    auto* picture = object->GetComponent<WebPicture>();
    (picture ? picture : object->AddComponent<WebPicture>())->Load(address);
}

bool WebPicture::Load(const std::string& address) {
    StopAllRoutines();
    request_.Cancel();
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        // Taken once only: at a second Load the image may already hold a downloaded picture, which
        // must not become the placeholder.
        if (!placeholder_) {
            placeholder_ = image->sprite;
            placeholderTint_ = image->color;
        }
        image->sprite = *placeholder_;
        image->color = placeholderTint_;
    }
    // Emptied only after the image has gone back to the placeholder's name, so the image no longer
    // names this sprite.
    sprite_ = {};
    if (!IsPictureAddress(address)) return false;
    address_ = address;
    engine::web::Limits limits;
    limits.totalSeconds = 10;
    limits.maxReplyBytes = 1024 * 1024;
    limits.maxRedirects = 3;
    request_ = engine::web::Get(address, limits);
    // On a hidden object the request runs without a routine; OnEnable starts it later.
    if (gameObject().activeInHierarchy()) StartRoutine(Download());
    return true;
}

void WebPicture::OnEnable() {
    if (request_.valid()) StartRoutine(Download());
}

engine::Routine WebPicture::Download() {
    co_await engine::Await(request_);
    while (!TakeDecodeTurn()) co_await engine::NextFrame{};
    // Moved out only after both waits; the local keeps the reply's bytes alive through the decode.
    const engine::web::Request done = std::move(request_);
    const engine::web::Reply& reply = done.reply();
    if (!reply.ok()) co_return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
    std::optional<engine::Bitmap> picture = engine::DecodePicture({bytes, reply.body.size()}, kMaxDecodedSide);
    if (!picture) {
        engine::log::Info("picture: {} is not a PNG or JPEG of at most {} pixels a side",
                          engine::web::LoggableAddress(address_), kMaxDecodedSide);
        co_return;
    }
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!image) co_return;
    sprite_ = engine::PictureSprite(engine::SquareThumbnail(*picture, kSide));
    image->sprite = sprite_.name();
    image->color = glm::vec4(1);
    engine::log::Debug("picture: {} shown as {}", engine::web::LoggableAddress(address_), sprite_.name());
}
