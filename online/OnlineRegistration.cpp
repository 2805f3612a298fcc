/*
 * Makes the online components nameable in templates; it has to run before a template that uses one
 * of these names is instantiated.
 */
#include "online/OnlineRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"
#include "online/WebPicture.h"

void RegisterOnlineComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<LoadListEnemy>("LoadListEnemy");
    registry.Register<GetCountryPlayer>("GetCountryPlayer");
    registry.Register<WebPicture>("WebPicture");
}
