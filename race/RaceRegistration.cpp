/*
 * Makes the race's components creatable by name, adds the strip's animator controller and gives
 * the cancelRoom and resetRoom hooks their bodies. The hooks do nothing until
 * RegisterRaceComponents has filled them from here.
 */
#include "race/RaceRegistration.h"

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "race/ColorBGWinLose.h"
#include "race/MessageFindOpponent.h"
#include "race/MessageNetwork.h"
#include "race/MessageResultOnline.h"
#include "race/NetworkMagnager.h"
#include "race/RunEffectViewEnemy.h"

void RegisterRaceComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<RunEffectViewEnemy>("RunEffectViewEnemy");
    registry.Register<ColorBGWinLose>("ColorBGWinLose");
    registry.Register<MessageResultOnline>("MessageResultOnline");
    registry.Register<MessageFindOpponent>("MessageFindOpponent");
    registry.Register<MessageNetwork>("MessageNetwork");
    registry.Register<MessageRoom>("MessageRoom");
    registry.Register<ButtonRoom>("ButtonRoom");
    engine::AddAnimatorController(RaceStripAnimation());
    // The manager is looked up at each call rather than captured, so the hook follows whichever
    // manager exists then and does nothing when there is none.
    Hooks().cancelRoom.Fill([] {
        if (NetworkMagnager* manager = RoomManager()) manager->CancelRoom();
    });
    Hooks().resetRoom.Fill([] {
        if (NetworkMagnager* manager = RoomManager()) manager->ResetRoom();
    });
}
