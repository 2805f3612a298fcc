// The sound source component: starts voices on the backend in use and keeps them in step
// with its public fields.
#include "engine/audio/Audio.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    // An old voice must be stopped before `voice_` is overwritten, or it would play on with its id
    // lost.
    Stop();
    if (!clip) return;
    const audio::VoiceParams params = audio::Sanitized({pitch, volume, loop, category});
    voice_ = audio::StartVoice(*clip, params);
    // The raw fields are remembered, not the sanitized values, because Update compares raw fields.
    // A pitch of 20 is sent as 8 but kept as 20, so it is not sent again every frame.
    sentPitch_ = pitch;
    sentVolume_ = volume;
    sentLoop_ = loop;
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (audio::Backend* backend = audio::Current()) backend->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const audio::Backend* backend = audio::Current();
    return voice_ != 0 && backend && backend->IsPlaying(voice_);
}

void AudioSource::Update() {
    // A change of category alone sends nothing; it travels with the next change of the other
    // three, or the next Play.
    if (voice_ == 0 || (pitch == sentPitch_ && volume == sentVolume_ && loop == sentLoop_)) return;
    sentPitch_ = pitch;
    sentVolume_ = volume;
    sentLoop_ = loop;
    if (audio::Backend* backend = audio::Current()) backend->Change(voice_, audio::Sanitized({pitch, volume, loop, category}));
}

void AudioSource::Configure(Params& p) {
    ReadClip(p, "clip", clip);
    p.ReadOptional("pitch", pitch);
    p.ReadOptional("volume", volume);
    p.ReadOptional("loop", loop);
    // Starting from the present category keeps it when "music" is absent.
    bool music = category == AudioCategory::Music;
    p.ReadOptional("music", music);
    category = music ? AudioCategory::Music : AudioCategory::Effects;
}

void RegisterAudioComponents() { ComponentRegistry::Global().Register<AudioSource>("AudioSource"); }

} // namespace engine
