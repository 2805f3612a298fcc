#include "engine/widgets/Widgets.h"

#include "engine/scene/ObjectTemplate.h"

namespace engine {

void RegisterWidgetComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Label>("Label");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<VerticalLayout>("VerticalLayout");
    registry.Register<HorizontalLayout>("HorizontalLayout");
    registry.Register<GridLayout>("GridLayout");
    registry.Register<LayoutElement>("LayoutElement");
    registry.Register<PanelShadow>("PanelShadow");
    registry.Register<VertexGradient>("VertexGradient");
}

} // namespace engine
