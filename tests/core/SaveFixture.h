#pragma once
// A fresh game state on an in-memory store, on a fixed date, with an English device.
#include <gtest/gtest.h>

#include <memory>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"

inline constexpr engine::LocalDateTime kToday{2026, 3, 7, 10, 30, 0};

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time() = engine::FrameTime{};
        engine::SetFixedStart(kToday);
        engine::GameRandom().Seed(1);
        engine::device::SetLanguage(engine::SystemLanguage::English);
        store_ = engine::OpenMemoryStore();
        Restart();
    }
    void TearDown() override {
        Modules::Reset();
        engine::SetFixedStart(std::nullopt);
    }

    // A new process on the same store: initial values, then the start-up load.
    void Restart() {
        Modules::Reset();
        Modules::store = store_.get();
        Modules::LoadDataSave();
    }
    engine::KeyValueStore& store() { return *store_; }

    std::unique_ptr<engine::KeyValueStore> store_;
};
