/*
 * Empties the five content libraries, refills them in dependency order and then checks links
 * between them. Each step runs only while the error text is empty, so the first failure is the one
 * returned.
 */
#include "engine/render/RenderContent.h"

#include "engine/render/ClipLibrary.h"
#include "engine/render/Figures.h"
#include "engine/render/Looks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Particles.h"

namespace engine::render {

std::string LoadRenderContent(const std::filesystem::path& contentFolder) {
    // All are cleared before any loading, so after a failure the later libraries are empty rather
    // than holding earlier content.
    Meshes().Clear();
    Figures().Clear();
    Clips().Clear();
    ParticleKindLibrary().Clear();
    Looks().Clear();
    // Meshes first: figures add theirs to the library and particle kinds name them.
    std::string error = Meshes().LoadFolder(contentFolder / "models");
    // The track's pieces keep their own models beside them.
    if (error.empty() && std::filesystem::exists(contentFolder / "track" / "models.json"))
        error = Meshes().LoadFile(contentFolder / "track" / "models.json");
    if (error.empty()) error = Figures().LoadFolder(contentFolder / "figures");
    if (error.empty()) error = Clips().LoadFolder(contentFolder / "animations");
    if (error.empty()) error = ParticleKindLibrary().LoadFolder(contentFolder / "effects");
    if (error.empty()) error = Looks().LoadFolder(contentFolder / "looks");
    if (!error.empty()) return error;
    // This has to wait until figures and clips are both loaded. A figure that names no clip set is
    // accepted.
    for (const auto& [name, figure] : Figures().all())
        if (!figure.clips.empty() && !Clips().Find(figure.clips))
            return (contentFolder / "figures").string() + ": figure " + name + " plays the clip set '" + figure.clips +
                   "', which content/animations does not describe";
    return {};
}

} // namespace engine::render
