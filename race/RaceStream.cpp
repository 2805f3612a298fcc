#include "race/RaceStream.h"

#include <array>
#include <string>

#include "core/Modules.h"
#include "race/NetworkMagnager.h"

void RaceStream::CallStart() {
    CancelInvoke();
    if (isWriting) InvokeRepeating("UpdateSendImage", kFrameSeconds, kFrameSeconds);
}

void RaceStream::Receive(std::span<const std::uint8_t> frame) {
    if (!Modules::startViewOnline) return;
    byteImage.assign(frame.begin(), frame.end());
    ++framesReceived;
}

// The frame carries the writer's score for now; the picture of its screen replaces it when
// the opponent's live view is drawn.
void RaceStream::UpdateSendImage() {
    if (!Modules::startViewOnline || !manager || manager->room().RoundTripMs() > kMaxPing) return;
    const std::string score = std::to_string(static_cast<long long>(Modules::scorePlayer));
    byteImage.assign(score.begin(), score.end());
    manager->room().WriteStream(objectId, byteImage);
}

std::span<const engine::NamedMethod> RaceStream::NamedMethods() const {
    static const std::array methods{engine::Named<&RaceStream::UpdateSendImage>("UpdateSendImage")};
    return methods;
}
