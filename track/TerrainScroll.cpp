// The track controller's per-frame work, after every other component's: the end-of-run slide,
// scrolling and recycling, the score, and the strip of the next score-board opponent.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Presentation.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "online/WebPicture.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {

float Z(const TerrainInformation* segment) { return segment->gameObject().position().z; }

void SetText(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponent<engine::Label>()) label->text = text;
}

std::string LabelText(engine::GameObject* object) {
    auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : std::string();
}

engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

std::string Upper(std::string text) {
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The scene is held by reference across the wait, so it must outlive the routine.
engine::Routine DestroyAfter(engine::Scene& scene, engine::GameObject* object, float seconds) {
    co_await engine::WaitSeconds{seconds};
    scene.Destroy(object);
}

} // namespace

// Barriers come last because they are judged by where the track ends up this frame. The slide and
// the scroll need different game states, so at most one of them moves the track.
void TerrainController::LateUpdate() {
    SlideAfterGameOver();
    Scroll();
    // Which barriers are drawn matters only to the picture.
    if (engine::presentation::FramesDrawn()) ShowPassedBarriers();
}

void TerrainController::ShowPassedBarriers() {
    for (TerrainInformation* segment : listShowTerrain) segment->ShowPassedBarriers(-hideBarriersBehind);
}

// LateUpdate skips the barrier check while no frames are drawn; this brings the meshes up to date
// without moving the track.
void TerrainController::CatchUpPassedBarriers(engine::Scene& scene) {
    for (engine::GameObject* root : scene.roots())
        for (TerrainController* controller : root->GetComponentsInChildren<TerrainController>()) controller->ShowPassedBarriers();
}

void TerrainController::Scroll() {
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
    // While the bonus effect panel is open the road stands still, until runAffterDownBonus is set.
    if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeInHierarchy() && !Modules::runAffterDownBonus)
        return;
    if (listShowTerrain.empty()) return;

    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time().deltaTime;
    // Decided before recycling: the frame in which a bonus road turns round still ran backwards.
    const bool backwards = runFront == -1;
    // Forward running moves segments towards negative z, past the hero; the backward stretch moves
    // them towards positive z.
    MoveView(-static_cast<float>(runFront) * d);
    Recycle();

    // Neither the guide nor the backward stretch earns score or adds to distanceRun, which also
    // scales the chance of replacements.
    if (Modules::gameGuide == "YES" || backwards) return;
    distanceRun += d;
    // The running total keeps fractions that a float would lose: from 8,388,608 upwards floats are
    // at least 1 apart, so adding 0.3 a frame would change nothing. If the score was changed
    // elsewhere, the total is taken from it again.
    if (static_cast<float>(scoreRun_) != Modules::scorePlayer) scoreRun_ = Modules::scorePlayer;
    scoreRun_ += static_cast<double>(d) * pointBySpeed * Modules::xPointPlayer;
    Modules::scorePlayer = static_cast<float>(scoreRun_);
    ShowScore();
    UpdateOpponentStrip();
}

// After a crash the track moves away from the hero, distanEffect units in steps of
// speedEffect, once per end of run.
void TerrainController::SlideAfterGameOver() {
    if (Modules::statusGame != StatusGame::over || Modules::runGameOverEffect || listShowTerrain.empty()) return;
    // The starting z is stored on the first frame only, so the distance is measured from where the
    // slide began.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = Z(listShowTerrain.front());
    }
    MoveView(speedEffect);
    // The test is strict: with steps of 0.5 and a distance of 2, the slide ends on the fifth step,
    // at 2.5.
    if (Z(listShowTerrain.front()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

// At most one segment a frame: forwards, the first one once it is destanShowMore behind the
// hero; backwards, the first one once the last has come up to that distance.
void TerrainController::Recycle() {
    TerrainInformation* first = listShowTerrain.front();
    // Forwards, with length 20 and destanShowMore 5, the first segment goes once its centre
    // reaches -15, its far edge then being at -5. Backwards, the list runs from high z to low, so
    // the last segment's centre is tested against -5.
    const bool due = runFront == 1 ? Z(first) <= -(first->lengthTerrain * 0.5f) - destanShowMore
                                   : Z(listShowTerrain.back()) >= -destanShowMore;
    if (!due) return;
    // Dropping first makes this segment free for ChooseSegment to use again. At the end of the
    // bonus road nothing is added, so the list shrinks, possibly to empty.
    DropFirst();
    AddNewTerrain(true);
}

void TerrainController::MoveView(float dz) {
    for (std::size_t i = 0; i < listShowTerrain.size(); ++i) {
        // showPoint_ holds the true position and the object gets a rounded copy that is never read
        // back, so rounding errors do not build up in the object's position.
        showPoint_[i] += dz;
        listShowTerrain[i]->gameObject().SetPosition({0, 0, static_cast<float>(showPoint_[i])});
    }
}

void TerrainController::DropFirst() {
    listShowTerrain.front()->gameObject().SetActive(false);
    // Both lists must lose the same entry, since they are matched by index.
    listShowTerrain.erase(listShowTerrain.begin());
    showPoint_.erase(showPoint_.begin());
}

void TerrainController::ShowScore() const {
    // Rounded and padded to seven digits: 1234.6 shows as 0001235.
    SetText(Modules::textScorePlay, fmt::format("{:07d}", std::lround(Modules::scorePlayer)));
}

// The last entry of the three opponent lists is the one being chased, and the one before it comes
// next. With scores 900, 500, 200, passing 200 makes 500 the target and removes 200. At most one
// opponent is passed per call.
void TerrainController::UpdateOpponentStrip() {
    engine::GameObject* strip = Modules::panelHighScoreNow;
    if (!strip || !strip->activeInHierarchy()) return;
    engine::GameObject* avatar = strip->FindDescendant("Avatar");
    const engine::Image* picture = ImageOf(avatar);
    // Copied before the avatar is replaced below, so the effect shows the opponent just passed.
    const std::string shownPicture = picture ? picture->sprite : std::string();
    if (Modules::scorePlayer >= Modules::totalScoreNow) {
        if (Modules::fbHighScore.empty()) {
            CreateEffectAvatar(shownPicture, captionBestScore);
            strip->SetActive(false);
            return;
        }
        CreateEffectAvatar(shownPicture, LabelText(strip->FindDescendant("TextHighScore")));
        const std::size_t n = Modules::fbHighScore.size();
        // Entry n - 2 is read from all three lists, so each needs at least n entries and n must be
        // 2 or more; otherwise the strip closes.
        if (n < 2 || Modules::fbNameEnemy.size() < n || Modules::fbAvatarEnemy.size() < n) {
            strip->SetActive(false);
        } else {
            if (engine::Image* image = ImageOf(avatar)) image->sprite = Modules::iconAvatarNull;
            LoadImage(Modules::fbAvatarEnemy[n - 2]);
            SetText(strip->FindDescendant("TextHighScore"), Upper(Modules::fbNameEnemy[n - 2]));
            Modules::totalScoreNow = Modules::fbHighScore[n - 2];
        }
        // Removed only after the next opponent has been read, because the indices above count the
        // passed one.
        Modules::fbHighScore.pop_back();
        if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
        if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
        if (!strip->activeSelf()) return;
    }
    // Tested again because the target may just have changed. If the score has passed the new one
    // too, the label waits and the next call moves on.
    if (Modules::scorePlayer < Modules::totalScoreNow)
        SetText(Modules::textHighScore, fmt::format("{}", std::lround(Modules::totalScoreNow - Modules::scorePlayer)));
}

void TerrainController::CreateEffectAvatar(const std::string& picture, const std::string& name) {
    const float now = static_cast<float>(engine::Time().time);
    // Passing several opponents within 0.2 seconds gives a single effect.
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    if (!effectAvatar || !containEffectAvatar) return;
    engine::GameObject* effect = scene().Instantiate(*effectAvatar, containEffectAvatar);
    effect->SetLocalPosition({0, 0, 0});
    if (engine::Image* image = ImageOf(effect->FindDescendant("Avatar"))) image->sprite = picture;
    SetText(effect->FindDescendant("TextHighScore"), name);
    StartRoutine(DestroyAfter(scene(), effect, 1.0f));
}

// The next opponent's picture from the web, on the strip's avatar; until it arrives (or when
// it cannot be had) the strip keeps the empty-avatar picture.
void TerrainController::LoadImage(const std::string& url) {
    const float now = static_cast<float>(engine::Time().time);
    // This has its own timer, separate from the effect's. A request that comes too soon is
    // dropped, not queued, and the avatar keeps the picture it was given before the call.
    if (now - oldTimeLoad < 0.2f) return;
    oldTimeLoad = now;
    LoadPictureOn(Modules::panelHighScoreNow ? Modules::panelHighScoreNow->FindDescendant("Avatar") : nullptr, url);
}
