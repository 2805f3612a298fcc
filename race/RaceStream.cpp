/*
 * Carries the live view both ways. On the writing side a repeating UpdateSendImage requests a
 * capture, and Update later collects it, encodes it and writes it to the room; on the reading side
 * Receive decodes a frame and copies it into the one bitmap behind the strip's sprite. Frames are
 * sent and taken in only while Modules::startViewOnline is true. isWriting must be set before
 * CallStart, which chooses the timer or the receive buffer by it.
 */
#include "race/RaceStream.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/render/Jpeg.h"
#include "engine/widgets/Sprites.h"
#include "engine/window/ViewCapture.h"
#include "race/NetworkMagnager.h"

namespace {

// Only ever grows, so a reader compares it with a value it noted earlier instead of expecting 0 at
// the start of a race.
std::uint64_t shownFrames = 0;

// The strip's picture: one bitmap for the whole process, its pixels replaced per frame.
std::shared_ptr<engine::Bitmap> OpponentView() {
    static std::shared_ptr<engine::Bitmap> bitmap = [] {
        auto made = std::make_shared<engine::Bitmap>(RaceStream::kWidth, RaceStream::kHeight, engine::Bitmap::Format::Rgba8);
        engine::Sprites().Add(kOpponentViewSprite, {made});
        return made;
    }();
    return bitmap;
}

void Show(const engine::render::Image& picture) {
    const std::shared_ptr<engine::Bitmap> bitmap = OpponentView();
    bitmap->pixels = picture.rgba;
    ++bitmap->version;
    ++shownFrames;
}

std::shared_ptr<engine::Bitmap> BitmapOf(const engine::render::Image& picture) {
    auto bitmap = std::make_shared<engine::Bitmap>(picture.width, picture.height, engine::Bitmap::Format::Rgba8);
    bitmap->pixels = picture.rgba;
    return bitmap;
}

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// The name comes from the JPEG bytes, which are the same on both ends, so the two files of one
// frame can be paired. The pixels inside may differ slightly: the sender keeps the capture from
// before the lossy encoding, the receiver the decoded picture.
void KeepFrame(const char* side, std::span<const std::uint8_t> jpeg, const engine::render::Image& picture) {
    if (RaceStream::frameFolder.empty()) return;
    std::ofstream out(RaceStream::frameFolder / fmt::format("{}-{:08x}.rgba", side, Checksum(jpeg)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
}

} // namespace

bool ShowOpponentPicture(std::span<const std::uint8_t> jpeg) {
    const std::optional<engine::render::Image> picture = engine::render::DecodeJpeg(jpeg, 256);
    if (!picture) return false;
    engine::Sprites().Add(kOpponentPictureSprite, {BitmapOf(*picture)});
    return true;
}

std::uint64_t OpponentViewFrames() { return shownFrames; }

void RaceStream::CallStart() {
    // Drops a timer left by an earlier call, so calling this twice does not double the capture
    // rate.
    CancelInvoke();
    if (isWriting) {
        engine::window::ClearViewCaptures();
        InvokeRepeating("UpdateSendImage", kFrameSeconds, kFrameSeconds);
        return;
    }
    // Starts as a transparent black picture of 60 x 80 x 4 = 19200 bytes.
    receiveImage = {kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4, 0)};
    // Called for its side effect: it registers the sprite before the first frame arrives.
    OpponentView();
}

void RaceStream::UpdateSendImage() {
    if (!Modules::startViewOnline || !manager) return;
    // Above the limit nothing is captured; the opponent keeps the last picture it was sent.
    const int roundTrip = manager->room().RoundTripMs();
    // A round trip of exactly 500 ms still sends; 501 ms pauses.
    const bool slow = roundTrip > kMaxPing;
    if (slow != paused_)
        engine::log::Info("live view {}: round trip {} ms", slow ? "paused" : "resumed", roundTrip);
    paused_ = slow;
    if (!slow) engine::window::RequestViewCapture(kWidth, kHeight);
}

// The stream's tick: a finished picture is encoded and written once.
void RaceStream::Update() {
    if (!isWriting || !manager) return;
    std::optional<engine::render::Image> picture = engine::window::TakeViewCapture();
    // The capture is taken before this test, so one that finishes after the race has ended is
    // discarded instead of waiting for the next race.
    if (!picture || !Modules::startViewOnline) return;
    byteImage = engine::render::EncodeJpeg(*picture);
    // A frame that fails to encode or that the room refuses is neither counted nor kept, and it is
    // not retried.
    if (!byteImage.empty() && manager->room().WriteStream(objectId, byteImage)) {
        ++framesSent;
        KeepFrame("sent", byteImage, *picture);
    }
}

void RaceStream::Receive(std::span<const std::uint8_t> frame) {
    if (!Modules::startViewOnline) return;
    // Only a whole picture of the agreed size is taken; anything else leaves the last one.
    if (!engine::render::DecodeJpegInto(frame, kWidth, kHeight, receiveImage)) return;
    byteImage.assign(frame.begin(), frame.end());
    ++framesReceived;
    Show(receiveImage);
    KeepFrame("received", frame, receiveImage);
}

std::span<const engine::NamedMethod> RaceStream::NamedMethods() const {
    static const std::array methods{engine::Named<&RaceStream::UpdateSendImage>("UpdateSendImage")};
    return methods;
}
