/*
 * Shows the dialog that ends an online race and, on its button, banks the run and resets the game.
 * Both entry points are also reachable by name through NamedMethods. The run's score and coins are
 * read from the shared Modules state, so they must still hold this race's values when the button
 * is clicked.
 */
#include "race/MessageResultOnline.h"

#include <array>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunLifeCycle.h"
#include "progression/PageParts.h"
#include "race/RaceResult.h"
#include "track/TerrainController.h"

void MessageResultOnline::ShowMessageBox() {
    UpdateLanguages();
    slots::FireTrigger(&gameObject(), "TriOpen");
}

void MessageResultOnline::UpdateLanguages() {
    if (engine::Label* caption = slots::ChildLabel(&gameObject(), "textButOkay")) {
        caption->text = languages::LocalText("playBonusButton");
        caption->font = languages::LocalFont('A');
    }
    if (engine::Label* title = slots::ChildLabel(&gameObject(), "textTitle")) {
        // Every result other than won reads as a loss, an abandoned race included.
        title->text = languages::LocalText(CurrentRaceResult() == RaceResult::won ? "playYouWin" : "playYouLose");
        title->font = languages::LocalFont('A');
    }
}

void MessageResultOnline::ButtonOkayClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    RunLifeCycle::CheckShowAds();
    UpdateIndexRunTerrain();
    // Only a better run is saved: with a best of 500, a run of 620 replaces it and one of 400
    // leaves it alone.
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    // The sum stops at the type's limit instead of wrapping, so a huge balance cannot turn
    // negative.
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, Modules::coinPlayer);
    Modules::SaveCoin();
    gameObject().SetActive(false);
    slots::SetShown(Modules::parentResultOnline, false);
    Modules::autoTapPlay = false;
    slots::CallOn(page_steps::MainPageCamera(), "ResetGame");
}

std::span<const engine::NamedMethod> MessageResultOnline::NamedMethods() const {
    static const std::array methods{engine::Named<&MessageResultOnline::ShowMessageBox>("ShowMessageBox"),
                                    engine::Named<&MessageResultOnline::ButtonOkayClick>("ButtonOkayClick")};
    return methods;
}
