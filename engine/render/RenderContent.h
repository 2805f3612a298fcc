#pragma once
// Everything the renderer draws from content, read and checked at start-up, below the content
// folder: models/ (meshes, with the track pieces' own track/models.json), figures/ (characters and their skeletons), animations/ (their
// keyframe clips), effects/ (particle kinds) and looks/ (the scene themes). The libraries are
// filled afresh; the first problem stops loading with one line naming the file and the field,
// and the figures' clip sets are checked to exist.
#include <filesystem>
#include <string>

namespace engine::render {

std::string LoadRenderContent(const std::filesystem::path& contentFolder);

} // namespace engine::render
