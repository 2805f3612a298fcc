/*
 * Pairs widget names with their classes in the global component registry, so that templates can
 * create components from text. It has to run before a template that uses these names is
 * instantiated. A class may stand under several names, as VertexGradient does under three.
 */
#include "engine/widgets/Widgets.h"

#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/AutoScaleUILabel.h"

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
    // The same effect under the names content written for text and for any graphic uses.
    registry.Register<VertexGradient>("Gradient");
    // The key has to match the content letter for letter, so the spelling stays as it is.
    registry.Register<VertexGradient>("GraidentTextEffect");
    registry.Register<AutoScaleUILabel>("AutoScaleUILabel");
}

} // namespace engine
