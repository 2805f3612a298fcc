/*
 * Connects the adverts to the engine: the event listener first, then the page component,
 * registered by name.
 */
#include "services/ServicesRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "services/ADSController.h"
#include "services/HouseAdvertPage.h"

void RegisterServicesComponents() {
    RegisterAdsController();
    engine::ComponentRegistry::Global().Register<HouseAdvertPage>("HouseAdvertPage");
}
