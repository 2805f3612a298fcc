#include "online/OnlineRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"

void RegisterOnlineComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<LoadListEnemy>("LoadListEnemy");
    registry.Register<GetCountryPlayer>("GetCountryPlayer");
}
