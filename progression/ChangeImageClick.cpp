/*
 * Passes a press on a list entry to the characters page and recolours the entry. ButtonClick
 * searches upwards for the page, calls its hero or board method with codeObject, then marks itself
 * through OpenImageFront; CloseImageFront is the way back to the normal colour.
 */
#include "progression/ChangeImageClick.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageConstructHero.h"

void ChangeImageClick::Configure(engine::Params& params) {
    params.ReadOptional("codeObject", codeObject);
    params.ReadOptional("nameFunction", nameFunction);
    engine::render::ReadColor(params, "colorFontButton", colorFontButton);
    engine::render::ReadColor(params, "colorOriginButton", colorOriginButton);
}

std::span<const engine::NamedMethod> ChangeImageClick::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&ChangeImageClick::ButtonClick>("ButtonClick")};
    return methods;
}

void ChangeImageClick::ButtonClick() {
    PageConstructHero* page = nullptr;
    // At each ancestor its own component is tried first, then that of a "MainCamera" found under
    // it; the nearest match wins.
    for (engine::GameObject* up = gameObject().parent(); up && !page; up = up->parent()) {
        page = up->GetComponent<PageConstructHero>();
        if (!page)
            if (engine::GameObject* camera = up->Find("MainCamera")) page = camera->GetComponent<PageConstructHero>();
    }
    if (!page) return;
    // Any other name, an empty one included, counts as a hero.
    if (nameFunction == "ButtonSkisClick") page->ButtonSkisClick(codeObject);
    else page->ButtonHeroClick(codeObject);
    // Comes after the page's call, so this entry ends up selected whatever that call does to the
    // looks.
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    selected = true;
    Look(colorFontButton);
}

void ChangeImageClick::CloseImageFront() {
    selected = false;
    Look(colorOriginButton);
}

void ChangeImageClick::Look(const glm::vec4& colour) {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->color = colour;
}
