#pragma once
// The active mission and challenge during a run: their parsed records, the banners that show
// their progress, and the counting when the hero takes a mission item or a letter. The active
// records are Modules::dataMissionsUse and dataChallengeUse (saved); a mission or challenge is
// done within one run, so every new run counts from zero again.
#include <string>

// Parse the active record into the run's fields and count from zero; nothing when there is
// none. A saved record that no longer reads (the catalogue changed, the save was edited) is
// dropped, so it cannot stay active for ever without a way to finish it.
void ResetMissions();
void ResetChallenge();
// The banners: the mission's picture and "collected/total"; the challenge's letters, taken
// ones in yellow, the rest in dark blue.
void UpdateValueMissions();
void UpdateValueChallenge();
// The hero took a mission item, or the letter `letter` that was laid for position `index`
// of the word. A letter counts only at the position it was laid for: letters go strictly in
// order. Completing pays the reward and keeps the record as the last one done.
void CollectMissionItem();
void CollectLetter(const std::string& letter, int index);
