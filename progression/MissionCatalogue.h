#pragma once
// The mission items and challenge letters the game knows (content/progression/missions.json):
// a mission record's item index picks a row of Modules::listMissions, and a challenge letter
// shows the model of its row in Modules::listChallenge. A challenge word may be written in
// any script, so letter rows are made when a word needs them: the letter tile with the letter
// drawn on its faces. Read once per process; the rows point at model templates that live as
// long as the process.
#include <string>
#include <vector>

// Fills Modules::listMissions (and empties listChallenge); the error line (naming file and field), or "".
std::string LoadMissionCatalogue();

// Makes Modules::listChallenge the rows of these letters (a word's), drawn in the current
// language's title font; a letter no font has gets none, so its pickups stay hidden.
void SetLetterRows(const std::vector<std::string>& letters);
