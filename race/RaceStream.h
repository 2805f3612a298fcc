#pragma once
// One player's live-view stream object, created through the room on both devices. On its
// owner it asks for a picture of the race view every 0.1 s while the race runs and the round
// trip is short, and writes each finished picture, JPEG-encoded, into the stream. On the other
// device it decodes the frames into a fixed picture that the opponent strip shows.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"

class NetworkMagnager;

class RaceStream : public engine::Component {
public:
    static constexpr int kWidth = 60, kHeight = 80;  // the picture, portrait
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr int kMaxPing = 500;  // ms: no pictures above this round trip

    int objectId = 0;
    bool isWriting = false;
    NetworkMagnager* manager = nullptr;
    std::vector<std::uint8_t> byteImage;  // the last frame written or read
    engine::render::Image receiveImage;   // the last picture received, always kWidth x kHeight
    int framesReceived = 0;               // frames taken in (refused ones not counted)
    int framesSent = 0;
    // When set, every picture sent and received is also written there (raw RGBA, named by
    // the frame's checksum), so a test can compare both ends.
    static inline std::filesystem::path frameFolder;

    void CallStart();
    void Update() override;
    void Receive(std::span<const std::uint8_t> frame);
    void UpdateSendImage();
    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    bool paused_ = false;  // the round trip was above kMaxPing at the last capture time
};

// The sprite the opponent strip shows the received pictures with.
inline constexpr const char* kOpponentViewSprite = "race/opponent-view";
// The sprite of the opponent's own picture (sent before the race).
inline constexpr const char* kOpponentPictureSprite = "race/opponent-picture";
// Shows a received picture (JPEG, at most 256 x 256) on that sprite; false when it is none.
bool ShowOpponentPicture(std::span<const std::uint8_t> jpeg);

// Pictures shown on that sprite since the process started (the strip shows the placeholder
// until the count moves on from what it was when the race began).
std::uint64_t OpponentViewFrames();
