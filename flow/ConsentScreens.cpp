/*
 * Decides from one stored integer whether the player sees the consent screen or goes on to
 * loading, and lets buttons change that integer. The gate reads it; accepting writes 1,
 * withdrawing writes 0, and both then load another scene. Refusing stores nothing and quits. The
 * button handlers are reached by the names listed in each NamedMethods, so those strings must
 * match what the screens call.
 */
#include "flow/ConsentScreens.h"

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/PrivacyPolicy.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"
#include "flow/SceneFlow.h"

namespace {

constexpr std::string_view kConsentKey = "IsOpened";

// A missing store reads like a missing decision, 0, so the gate asks.
int StoredConsent() { return Modules::store ? Modules::store->GetInt(kConsentKey, 0) : 0; }

// Without a store the decision is only logged as lost; callers still load their next scene, and
// the gate will ask again.
void StoreConsent(int value) {
    if (!Modules::store) {
        engine::log::Error("consent: no store is open, the decision is not kept");
        return;
    }
    Modules::store->SetInt(kConsentKey, value);
    // Flushed at once so the decision does not depend on a later save.
    Modules::store->Flush();
}

// The device's language when the game offers it; the saved choice replaces it once the
// saved data is loaded in the game scene.
void TakeDeviceLanguage() {
    const int index = languages::IndexOfShortCode(languages::ToCountryCode(engine::device::Language()));
    // A negative index means the language is unknown, and it must be ruled out before the cast,
    // which would turn it into a huge subscript. An unknown or unsupported language leaves the
    // current index alone.
    if (index >= 0 && languages::listSupport[static_cast<std::size_t>(index)]) Modules::indexLanguage = index;
}

} // namespace

void consent::Withdraw(int scene) {
    engine::log::Info("consent: the player withdrew their consent");
    StoreConsent(0);
    scene_flow::Load(scene);
}

void TestScene::Start() {
    TakeDeviceLanguage();
    // Only exactly 1 counts as accepted; any other stored value leads to the consent screen.
    scene_flow::Load(StoredConsent() == 1 ? scene_flow::kLoading : scene_flow::kConsent);
}

void GPDR::Start() {
    if (scene_flow::AcceptForPlayer()) {
        engine::log::Info("consent: the privacy notice is accepted on the player's behalf");
        // Takes the same path as the button, so the acceptance is stored too.
        SceneAccepted();
        return;
    }
    engine::log::Info("consent: the privacy notice waits for the player to accept or refuse it");
}

std::span<const engine::NamedMethod> GPDR::NamedMethods() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static const engine::NamedMethod methods[] = {
        engine::Named<&GPDR::SceneAccepted>("SceneAccepted"),
        engine::Named<&GPDR::ExitDenied>("ExitDenied"),
    };
    return methods;
}

void GPDR::SceneAccepted() {
    // Stored before the scene changes, so a later pass through the gate finds the acceptance.
    StoreConsent(1);
    scene_flow::Load(scene_flow::kLoading);
}

void GPDR::ExitDenied() {
    engine::log::Info("consent: the privacy notice was refused; the game quits");
    engine::device::Quit();
}

std::span<const engine::NamedMethod> RetourToGDPR::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&RetourToGDPR::WithdrawConsent>("WithdrawConsent")};
    return methods;
}

// Going through the gate reads the 0 just stored and so leads back to the consent screen.
void RetourToGDPR::WithdrawConsent() { consent::Withdraw(scene_flow::kGate); }

std::span<const engine::NamedMethod> WithdrawCanceled::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&WithdrawCanceled::WithdrawPrivacy>("WithdrawPrivacy")};
    return methods;
}

void WithdrawCanceled::WithdrawPrivacy() { consent::Withdraw(scene_flow::kWithdrawn); }

std::span<const engine::NamedMethod> LinkPagePrivacy::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&LinkPagePrivacy::UrlButton>("UrlButton")};
    return methods;
}

void LinkPagePrivacy::UrlButton() { engine::device::OpenAddress(PrivacyPolicyAddress()); }

std::span<const engine::NamedMethod> QuitGame::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&QuitGame::QuiterGame>("QuiterGame")};
    return methods;
}

void QuitGame::QuiterGame() { engine::device::Quit(); }
