#pragma once
// The track's content, read and checked once at start-up from content/track/:
//   layers.json       the physics layers the segments use, by name and number
//   pieces.json       the piece library (barriers, ramps, pickups) segments are built from
//   scenes.json       the scenes in order (their number is their position): name, colours,
//                     the side walls' model ("wallModel"), rows of scenery beside the road
//                     ("props", see SceneProp), the fields of its trap tiles ("trap", see
//                     BonusRoadDown) and the code list the track follows there
//   segments/*.json   {"scene": name, "segments": [descriptions]} (see SegmentBuilder.h)
// Any malformed file or field stops loading with one line that names the file and the field.
// A code in a scene's list without a template is not a load error: the pool reports it once
// and the track passes over it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "track/SegmentBuilder.h"

class CreatePoolTerrains;
namespace engine::physics {
class PhysicsWorld;
}

struct TrackScene {
    std::string name;
    SceneLook look;
    std::vector<std::string> codes;
};

struct TrackContent {
    engine::TemplateLibrary library;                      // owns the segment templates (named by code)
    std::vector<const engine::ObjectTemplate*> segments;  // in file order
    std::vector<TrackScene> scenes;                       // by scene number
};

// Loads the folder (normally content::Folder() / "track"); nullptr with `error` set on failure.
// Registers the track's components first (RegisterTrackComponents) and checks the "track"
// section of the tuning file against the scenes.
std::unique_ptr<TrackContent> LoadTrackContent(const std::filesystem::path& folder, std::string& error);

// Gives the pool every segment template and every scene's code list.
void UseTrackContent(CreatePoolTerrains& pool, const TrackContent& content);

// Segments slide side by side and never act on one another: their ground, barrier and pickup
// layers are set not to meet each other, so neighbouring segments cost the physics step
// nothing. Call once the layers are named (after LoadTrackContent).
void SeparateTrackLayers(engine::physics::PhysicsWorld& world);
