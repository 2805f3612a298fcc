#pragma once
// A scene with its game loop on the virtual clock, for engine tests.
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class LoopTest : public ::testing::Test {
protected:
    LoopTest() { engine::GameLoop::ResetClock(); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    engine::Scene scene;
    engine::GameLoop loop{scene};
};

} // namespace enginetest
