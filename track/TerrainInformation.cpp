/*
 * Collects the contents of a segment once, then puts them back each time the segment is placed
 * again. Configure reads and checks the settings, and GetStart turns the paths into object lists
 * with a parallel list of authored positions. Restart then either restores everything at once or
 * sets the shared cursor (runReset, typeReset, startReset) that Update advances frame by frame.
 * Both routes go through HideInstead and ShowDisplay, so they leave the same state. GetStart must
 * run before the other steps, because they rely on its lists.
 */
#include "track/TerrainInformation.h"

#include <algorithm>
#include <limits>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Physics.h"
#include "track/BarrierInformation.h"
#include "track/SegmentPiece.h"

namespace {

// An empty path means the slot is unused and gives null silently; a path that finds nothing also
// gives null, but with a warning.
engine::GameObject* Resolve(engine::GameObject& segment, const std::string& path) {
    if (path.empty()) return nullptr;
    engine::GameObject* found = FindByPath(segment, path);
    if (!found) engine::log::Warn("segment '{}': '{}' names no object", segment.name(), path);
    return found;
}

void AppendChildren(engine::GameObject* parent, std::vector<engine::GameObject*>& out) {
    if (!parent) return;
    out.insert(out.end(), parent->children().begin(), parent->children().end());
}

// Takes the objects inside each group, not the groups themselves, so a restore leaves a group's
// own active state alone.
void AppendGrandChildren(engine::GameObject* parent, std::vector<engine::GameObject*>& out) {
    if (!parent) return;
    for (engine::GameObject* group : parent->children()) AppendChildren(group, out);
}

void Rearm(engine::GameObject& object) {
    if (auto* piece = object.GetComponent<SegmentPiece>()) piece->CallStart();
}

} // namespace

void TerrainInformation::Configure(engine::Params& params) {
    params.ReadOptional("codeTerrain", codeTerrain);
    params.ReadOptional("lengthTerrain", lengthTerrain);
    params.ReadOptional("listTerrainRan", listTerrainRan);
    params.ReadOptional("percentRan", percentRan);
    params.ReadOptional("supportMenu", supportMenu);
    params.ReadOptional("gradeTerrain", gradeTerrain);
    params.ReadOptional("objectTwoSide", twoSidePath_);
    params.ReadOptional("containDisplays", displaysPath_);
    params.ReadOptional("containInsteads", insteadsPath_);
    params.ReadOptional("coinDisplays", coinDisplaysPath_);
    params.ReadOptional("coinInsteads", coinInsteadsPath_);
    params.ReadOptional("listObjectChilds", objectChildPaths_);
    if (codeTerrain.empty()) params.Fail("codeTerrain", "is empty");
    // Written as a negated comparison so that NaN fails too. AddNewTerrain spaces segments by half
    // of each length: lengths 40 and 20 put the centres 30 apart.
    if (!(lengthTerrain > 0)) params.Fail("lengthTerrain", "is not above 0");
    if (percentRan < 0 || percentRan > 100) params.Fail("percentRan", "is not between 0 and 100");
    if (!gradeTerrain.empty() && gradeTerrain != "rest" && gradeTerrain != "easy" && gradeTerrain != "medium" &&
        gradeTerrain != "hard")
        params.Fail("gradeTerrain", "is not rest, easy, medium or hard");
}

// Run this once only: the lists are appended to without being cleared, so a second run would enter
// objects twice.
void TerrainInformation::GetStart() {
    engine::GameObject& segment = gameObject();
    // A pointer that is already set wins over its path.
    if (!objectTwoSide) objectTwoSide = Resolve(segment, twoSidePath_);
    if (!containDisplays) containDisplays = Resolve(segment, displaysPath_);
    if (!containInsteads) containInsteads = Resolve(segment, insteadsPath_);
    if (!coinDisplays) coinDisplays = Resolve(segment, coinDisplaysPath_);
    if (!coinInsteads) coinInsteads = Resolve(segment, coinInsteadsPath_);
    for (const std::string& path : objectChildPaths_)
        if (engine::GameObject* found = Resolve(segment, path)) listObjectChilds.push_back(found);

    AppendChildren(containDisplays, listDisplays);
    AppendChildren(containInsteads, listInsteads);
    AppendGrandChildren(coinDisplays, listDisplays);
    AppendGrandChildren(coinInsteads, listInsteads);
    for (engine::GameObject* entry : listObjectChilds) {
        // An entry with its own SegmentPiece counts as one shown object; without one it is taken
        // as a group and its children are listed.
        if (entry->GetComponent<SegmentPiece>()) listDisplays.push_back(entry);
        else AppendChildren(entry, listDisplays);
    }
    // Index i here belongs to index i of the object list, so neither list may be reordered or
    // trimmed alone. The positions must be read before anything in the segment moves.
    for (engine::GameObject* o : listDisplays) listOriginPointDisplays.push_back(o->localPosition());
    for (engine::GameObject* o : listInsteads) listOriginPointInsteads.push_back(o->localPosition());
    for (const auto* list : {&listDisplays, &listInsteads})
        for (engine::GameObject* o : *list) {
            if (!o->GetComponentInChildren<BarrierInformation>(true)) continue;
            BarrierLook look{o, {}, o->GetComponentsInChildren<engine::render::MeshRenderer>(true)};
            for (const engine::Collider* part : o->GetComponentsInChildren<engine::Collider>(true)) look.parts.push_back(part);
            // Without colliders the front edge would stay at minus infinity and the meshes would
            // be hidden for good, so such objects are left out.
            if (!look.parts.empty()) barrierLooks_.push_back(std::move(look));
        }
}

void TerrainInformation::ShowPassedBarriers(float behind) {
    for (const BarrierLook& look : barrierLooks_) {
        if (!look.object->activeInHierarchy()) continue;
        float front = -std::numeric_limits<float>::infinity();
        // The furthest-forward collider decides. With `behind` at -3, a barrier whose parts end at
        // -5 and -2 stays drawn; at exactly -3 it is hidden.
        for (const engine::Collider* part : look.parts) front = std::max(front, part->bounds().max.z);
        const bool shown = front > behind;
        for (engine::render::MeshRenderer* mesh : look.meshes)
            if (mesh->enabled() != shown) mesh->SetEnabled(shown);
    }
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
    if (handleSafe) {
        // Starts again from the first alternative even if an earlier spread-out restore was still
        // under way.
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // Cancels a restore still in progress; otherwise Update would go on showing objects again
    // after this one had finished.
    startReset = false;
    for (std::size_t i = 0; i < listInsteads.size(); ++i) HideInstead(i);
    for (std::size_t i = 0; i < listDisplays.size(); ++i) ShowDisplay(i);
}

void TerrainInformation::Update() {
    if (!startReset) return;
    for (int step = 0; step < handelPerTime; ++step) {
        // Changing phase and finishing each use up a step. With 3 alternatives, 12 shown objects
        // and 10 steps, the first frame hides 3, changes phase and shows 6; the second shows the
        // other 6 and stops.
        if (typeReset == 0) {
            if (static_cast<std::size_t>(runReset) < listInsteads.size()) {
                HideInstead(static_cast<std::size_t>(runReset++));
            } else {
                runReset = 0;
                typeReset = 1;
            }
        } else {
            if (static_cast<std::size_t>(runReset) >= listDisplays.size()) {
                runReset = 0;
                typeReset = 0;
                startReset = false;
                return;
            }
            ShowDisplay(static_cast<std::size_t>(runReset++));
        }
    }
}

void TerrainInformation::HideInstead(std::size_t index) {
    engine::GameObject& o = *listInsteads[index];
    o.SetActive(false);
    o.SetLocalPosition(listOriginPointInsteads[index]);
}

void TerrainInformation::ShowDisplay(std::size_t index) {
    engine::GameObject& o = *listDisplays[index];
    // Moved before being switched on and re-armed last, so CallStart runs with the object already
    // at its authored place.
    o.SetLocalPosition(listOriginPointDisplays[index]);
    o.SetActive(true);
    Rearm(o);
}
