#include "engine/scene/Registration.h"

#include "engine/scene/Physics.h"
#include "engine/widgets/Widgets.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterWidgetComponents();
}

} // namespace engine
