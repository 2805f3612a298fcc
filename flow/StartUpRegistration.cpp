/*
 * Ties component names used in templates to their classes, and reads the screen templates that use
 * them. Registration fills the global registry, adds the curtain's animator and installs the
 * game-over handler. Loading then gathers one folder's JSON files into a single library and hands
 * it over only when it has a template for each scene.
 */
#include "flow/StartUpRegistration.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "core/GameHooks.h"
#include "core/ScreenHelpers.h"
#include "core/TapButton.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "flow/ConsentScreens.h"
#include "flow/LoadController.h"
#include "flow/LoadDataGame.h"
#include "flow/RunEffectPanel.h"
#include "flow/RunIntro.h"
#include "flow/RunLifeCycle.h"

void RegisterStartUpComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<TestScene>("TestScene");
    registry.Register<GPDR>("GPDR");
    registry.Register<RetourToGDPR>("RetourToGDPR");
    registry.Register<WithdrawCanceled>("WithdrawCanceled");
    registry.Register<LinkPagePrivacy>("LinkPagePrivacy");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<LoadController>("LoadController");
    registry.Register<LoadDataGame>("LoadDataGame");
    registry.Register<ListResourcesGame>("ListResourcesGame");
    registry.Register<LocalisedText>("LocalisedText");
    registry.Register<TextLoading>("TextLoading");
    registry.Register<DebugController>("DebugController");
    registry.Register<PlayAudioOnEnable>("PlayAudioOnEnable");
    registry.Register<PanelScript>("PanelScript");
    registry.Register<TapButton>("TapButton");
    registry.Register<RunIntro>("RunIntro");
    registry.Register<RunEffectPanel>("RunEffectPanel");
    engine::AddAnimatorController(ScreenCurtain());
    // The run's code is reached through a shared hook, so whoever raises game over needs the
    // hook's header and not the run's.
    Hooks().handleGameOver.Fill(RunLifeCycle::HandleGameOver);
}

std::unique_ptr<engine::TemplateLibrary> LoadScreenTemplates(const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A folder that cannot be opened gives no entries, just as an empty one does; only the error
    // code tells them apart. An empty folder goes on and fails at the first missing scene.
    if (failure) {
        error = fmt::format("{}: cannot be read ({})", folder.string(), failure.message());
        return nullptr;
    }
    // Directory order is unspecified. Sorting fixes the load order, and with it which of several
    // malformed files is reported.
    std::sort(files.begin(), files.end());
    auto screens = std::make_unique<engine::TemplateLibrary>();
    for (const auto& file : files)
        if (error = screens->LoadFile(file); !error.empty()) return nullptr;
    for (const char* scene : {"Gate", "Consent", "Withdrawn", "Loading", "MainGame"})
        if (!screens->Find(scene)) {
            error = fmt::format("{}: no screen template is named \"{}\"", folder.string(), scene);
            return nullptr;
        }
    return screens;
}
