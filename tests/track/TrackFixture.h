#pragma once
// A scene with its game loop on the virtual clock, the segment pool and the track controller,
// for the track's tests. The real content is loaded once per test program; small segment sets
// made in code serve the cases that need exact lengths.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentPiece.h"
#include "track/TerrainController.h"
#include "track/TrackContent.h"

namespace tracktest {

// The game's track content (content/track), loaded once; the test fails when it does not load.
const TrackContent& Content();

// A bare segment template: a TerrainInformation and nothing else.
nlohmann::json SegmentJson(const std::string& code, float length, std::vector<std::string> ran = {}, int percent = 0,
                           bool supportMenu = true);

// A piece that counts its re-arming.
struct CountingPiece : SegmentPiece {
    int starts = 0;
    void CallStart() override { ++starts; }
};

class TrackTest : public ::testing::Test {
protected:
    TrackTest();

    // Builds the pool from the real content, one segment per physics step as the loading
    // screen does, then makes the controller.
    void BuildRealTrack();
    // The same from segment templates made in code and the scenes' code lists.
    void BuildTrack(const std::vector<nlohmann::json>& segments, const std::vector<std::vector<std::string>>& scenes);
    // Changes the number of segments in view (the controller copies it when it wakes).
    void SetShowFront(int count);

    void RunFrames(int frames);
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A run under way, not the first-run guide.
    static void Play();

    std::vector<std::string> CodesInView() const;
    float FirstZ() const;

    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::GameObject* poolObject = nullptr;
    CreatePoolTerrains* pool = nullptr;
    TerrainController* controller = nullptr;

private:
    void BuildPool();
    std::deque<engine::ObjectTemplate> ownTemplates_;
};

} // namespace tracktest
