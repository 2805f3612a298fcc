#pragma once
// Everything the hero can collect on the track: coins, keys, power-ups, mission and letter
// tokens, the bonus-road entrance and boxes, and invisible markers (tunnel ends, gates).
//
// The segment (or the sky-coin generator) starts an item each time it places it; the item
// then decides whether it shows this time or gives way to its alternative object. Coins and
// sky items keep their models hidden until the hero is near enough to see them, and reveal
// them with a sparkle. The hero collects an item when its collider enters the item's trigger
// (see PickupCollect.h for what each kind does).
#include <string>

#include "core/StatusGame.h"
#include "track/SegmentPiece.h"

class ItemInformation : public SegmentPiece {
public:
    // ---- set by the item's template ----
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;                      // chance that the item shows when placed
    engine::GameObject* objectOther = nullptr;  // shown instead when it does not
    engine::GameObject* pointFllow = nullptr;   // gates: the point the camera follows a moment
    engine::GameObject* meshShow = nullptr;     // the turning display model
    float speedRotate = 50.0f;                  // turn of meshShow, degrees per second
    bool heightItem = false;                    // hangs in the air: shown only during flights

    // ---- state ----
    std::string valueText;    // letter token: the letter it stands for
    int indexText = -1;       // letter token: the position it fills in the word
    bool checkShowItems = false;  // the models are hidden, waiting to be revealed
    bool startNow = false;        // started and live

    void Configure(engine::Params& params) override;
    void Awake() override;
    // Decides whether the item shows for this placement. It hides during the guide, when the
    // run is not under way and it lies within the take-off range, during a flight unless it
    // hangs in the air, and (tokens) when no mission or challenge is running.
    void CallStart() override;
    // Not live any more; the display model turns back to rest.
    void ResetItem();
    // Resets and hides the item.
    void ResetAndHide();
    // True while a magnet pulls it in (its pull counts it; a touch does not).
    bool IsPulled() const;
    // True when its models show (a coin not yet revealed cannot be taken).
    bool ModelsShown() const;

    // Turns the display model, hides the item once it is behind the hero and reveals coins
    // and sky items as they come into range.
    void FixedUpdate() override;
    // The hero's collider entered the trigger: collected, in play only.
    void OnTriggerEnter(engine::GameObject& other) override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    // Hides the letter panel again a moment after a letter was collected.
    void AudoHideChallenge();

private:
    void UpdateShowItems();
    bool ShowsInState() const;
    // Makes the token's model (a mission pickup or the letter to collect); false when there
    // is none to make.
    bool CreateTokenModel();

    std::string otherPath_, followPath_, meshPath_;
};

// The item kind as content names it ("coin", "magnet", ...); false for an unknown name.
bool ItemKindFromName(std::string_view name, TypeItems& kind);
