#pragma once
// The mission items and challenge letters the game knows (content/progression/missions.json):
// a mission record's item index picks a row of Modules::listMissions, and a challenge letter
// shows the model of its row in Modules::listChallenge. Read once per process; the rows point
// at model templates that live as long as the process.
#include <string>

// Fills Modules::listMissions and listChallenge; the error line (naming file and field), or "".
std::string LoadMissionCatalogue();
