// Sound effects on the shared pool of sources, with the rising pitch of coin chains, and
// music on an object's own source.
#include <algorithm>

#include "core/Modules.h"
#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

namespace {

// Coins less than half a second apart sound ever higher; a coin sound closer than 0.1 s to
// the last one that started is dropped (false).
bool AdvanceCoinPitchChain(float now) {
    if (now - Modules::oldTimePlayCoin < 0.1f) return false;
    if (Modules::oldTime == 0 || now - Modules::oldTime >= 0.5f)
        Modules::pitchCoin = Modules::minPitchCoin;
    else
        Modules::pitchCoin = std::min(Modules::pitchCoin + Modules::numChangePith, Modules::maxPitchCoin);
    Modules::oldTime = now;
    return true;
}

} // namespace

void Modules::PlayAudioClipFree(ClipSlot audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    const auto now = static_cast<float>(engine::Time().time);
    if (typeCoin && !AdvanceCoinPitchChain(now)) return;
    // A busy pool drops the sound rather than cutting another one off.
    for (engine::AudioSource* source : audioSource) {
        if (!source || source->isPlaying()) continue;
        source->clip = audio;
        source->pitch = typeCoin ? pitchCoin : 1.0f;
        if (typeCoin) oldTimePlayCoin = now;
        source->Play();
        return;
    }
}

void Modules::PlayAudioClipLoop(ClipSlot audio, engine::GameObject* tran) {
    if (!tran || !audio) return;
    engine::AudioSource* source = tran->GetComponent<engine::AudioSource>();
    if (!source) source = tran->AddComponent<engine::AudioSource>();
    source->clip = audio;
    source->volume = static_cast<float>(volumeBackground);
    source->loop = true;
    source->category = engine::AudioCategory::Music;
    source->Play();
}
