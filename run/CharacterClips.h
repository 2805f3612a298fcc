#pragma once
// A character's clips as its template lists them: names and lengths in seconds at speed 1,
// as two parallel lists ("clipNames", "clipLengths"). Their keyframes come with the models;
// the names and lengths are what the game logic needs (when a roll or a fall clip ends).
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Animation;
class GameObject;
class Params;
} // namespace engine

// Reads the two lists; a length that is not positive, or lists of different sizes, fail.
void ReadClipList(engine::Params& params, std::vector<std::string>& names, std::vector<float>& lengths);

// Starts a clip from its beginning at `speed`, looping or once, replacing the one playing.
// False (nothing changes) when the player or the clip is missing.
bool StartClip(engine::Animation* animation, const std::string& clip, float speed, bool loop);

// Moves `from` straight towards `to` by at most `maxStep`.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);

// The object's clip player, made when it has none, holding these clips.
engine::Animation& AnimationWithClips(engine::GameObject& object, const std::vector<std::string>& names,
                                      const std::vector<float>& lengths);
