#pragma once
// One player's live-view stream object, created through the room on both devices: on its
// owner it writes a frame every 0.1 s while the race runs and the round trip is short; on the
// other device it takes in the frames.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/Component.h"

class NetworkMagnager;

class RaceStream : public engine::Component {
public:
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr int kMaxPing = 500;  // ms: no frames above this round trip

    int objectId = 0;
    bool isWriting = false;
    NetworkMagnager* manager = nullptr;
    std::vector<std::uint8_t> byteImage;  // the last frame written or read
    int framesReceived = 0;

    void CallStart();
    void Receive(std::span<const std::uint8_t> frame);
    void UpdateSendImage();
    std::span<const engine::NamedMethod> NamedMethods() const override;
};
