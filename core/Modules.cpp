#include "core/Modules.h"

#include "core/SaveLoadData.h"

#define MODULES_RESET_FIELD(type, name, initial) name = initial;

void Modules::Reset() {
    MODULES_RUN_FIELDS(MODULES_RESET_FIELD)
    MODULES_RUN_KEPT_FIELDS(MODULES_RESET_FIELD)
    MODULES_PROGRESS_FIELDS(MODULES_RESET_FIELD)
    MODULES_ONLINE_FIELDS(MODULES_RESET_FIELD)
    MODULES_SLOT_FIELDS(MODULES_RESET_FIELD)
    SaveLoadData::khoaBiMat.clear();
}

void Modules::ResetRunFields() { MODULES_RUN_FIELDS(MODULES_RESET_FIELD) }

#undef MODULES_RESET_FIELD

void Modules::SetServiceAddresses(std::string_view scoreService, std::string_view linkServer) {
    linkPost = ScoreServiceLink(service_paths::kPostScore, scoreService);
    linkGet = ScoreServiceLink(service_paths::kGetScore, scoreService);
    linkGetCountry = ScoreServiceLink(service_paths::kGetScoreCountry, scoreService);
    linkGetDataMultiplayer = ScoreServiceLink(service_paths::kGetDataMultiplayer, scoreService);
    linkGetMissions = ScoreServiceLink(service_paths::kGetMissions, scoreService);
    linkGetChallenge = ScoreServiceLink(service_paths::kGetChallenge, scoreService);
    linkChange = LinkServerLink(service_paths::kChangeLink, linkServer);
    linkIconGame = LinkServerLink(service_paths::kIconGame, linkServer);
}
