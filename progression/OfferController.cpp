/*
 * Runs the mission and challenge dialogs with one body of code; an OfferKind table supplies the
 * texts, flags, records and functions in which they differ. StartShowMessage either shows the
 * active record or starts a download, whose reply comes back through a web channel to TakeOffer.
 * An accepted offer is held in `offered` until GetNewOffer makes it the active record, either on a
 * click or at once when autoGet is set. The button's look and the visibility of "NoContent" are
 * state as well as display, since the click handler decides by them.
 */
#include "progression/OfferController.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/web/ReplyChannels.h"
#include "engine/web/Web.h"
#include "engine/widgets/Widgets.h"
#include "progression/MissionRecords.h"
#include "progression/Missions.h"
#include "progression/PageParts.h"

// What tells the mission dialog from the challenge dialog.
struct OfferKind {
    // Also the name of the web channel: Awake listens on it and GetValueOffer hands its request to
    // it, so the two kinds need different names.
    const char* name;          // for log lines
    const char* table;         // the form's "table" field
    std::string* link;         // the address it is fetched from
    std::string* use;          // the active record (saved)
    std::string* offered;      // the record last received
    std::string* old;          // the record last completed
    bool* autoGet;             // accept the next offer without asking
    bool* isNew;               // a new day: the completed record may come again
    void (*save)();
    // Parses the active record into the run's fields, so `use` must be set before it is called.
    void (*reset)();
    // Whether the text parses as a record of this kind.
    bool (*reads)(std::string_view record);
    const char* titleKey;
    const char* infoKey;
    const char* noteKey;
    const char* noContentKey;
};

namespace {

// The entries point at the Modules fields themselves, so writing through them changes the game's
// state. The lambda asks for the catalogue's size at each call, so a catalogue filled after this
// table is built still counts.
const OfferKind kMissions{
    "mission", "MissionsZeze", &Modules::linkGetMissions, &Modules::dataMissionsUse, &Modules::dataMissionsNew,
    &Modules::dataMissionsOld, &Modules::autoGetMissions, &Modules::newMissions, Modules::SaveDataMissions, ResetMissions,
    [](std::string_view record) { return ReadMissionRecord(record, Modules::listMissions.size()).has_value(); },
    "menuMissions", "menuTitleMissions", "menuNoteMissions", "menuNoMissions"};

// SetValueContent recognises a challenge by the address of this object, so a controller must be
// given this one and not a copy.
const OfferKind kChallenge{
    "challenge", "ChallengeZeze", &Modules::linkGetChallenge, &Modules::dataChallengeUse, &Modules::dataChallengeNew,
    &Modules::dataChallengeOld, &Modules::autoGetChallenge, &Modules::newChallenge, Modules::SaveDataChallenge,
    ResetChallenge, [](std::string_view record) { return ReadChallengeRecord(record).has_value(); },
    "menuChallenge", "menuTitleChallenge", "menuNoteChallenge", "menuNoChallenge"};

void SetText(engine::GameObject* dialog, std::string_view child, const std::string& text) {
    if (engine::Label* label = slots::ChildLabel(dialog, child)) label->text = text;
}

} // namespace

// kind_ is a reference; the two tables have static storage, so they outlive the controllers.
MissionsController::MissionsController() : OfferController(kMissions) {}
ChallengeController::ChallengeController() : OfferController(kChallenge) {}

void OfferController::Configure(engine::Params& params) {
    params.Read("messageBox", messageBox_);
}

std::span<const engine::NamedMethod> OfferController::NamedMethods() const {
    // Static, because the returned span only points at the array.
    static const engine::NamedMethod methods[] = {
        engine::Named<&OfferController::StartShowMessage>("StartShowMessage"),
        engine::Named<&OfferController::UpdateLanguage>("UpdateLanguage"),
        engine::Named<&OfferController::ButtonApplyCancelClick>("ButtonApplyCancelClick"),
        engine::Named<&OfferController::ButtonCloseClick>("ButtonCloseClick"),
    };
    return methods;
}

// Searched from the root by name at each call, so no pointer to the dialog is kept that could go
// stale.
engine::GameObject* OfferController::Dialog() const { return gameObject().Root().FindDescendant(messageBox_); }

void OfferController::UpdateLanguage() {
    engine::GameObject* dialog = Dialog();
    page_steps::SetCaption(slots::ChildLabel(dialog, "Title"), kind_.titleKey, 'A');
    page_steps::SetCaption(slots::ChildLabel(dialog, "Info"), kind_.infoKey, 'B');
    page_steps::SetCaption(slots::ChildLabel(dialog, "Note"), kind_.noteKey, 'B');
    page_steps::SetCaption(slots::ChildLabel(dialog, "NoContent"), kind_.noContentKey, 'A');
    page_steps::SetCaption(slots::ChildLabel(dialog, "CloseCaption"), "otherClose", 'A');
    // Setting the same look again rewrites the button's caption in the current language.
    SetLook(buttonLook);
}

void OfferController::SetLook(ButtonLook look) {
    // Stored before the button is looked up, so the click handler has the right state even when
    // the dialog is not found.
    buttonLook = look;
    engine::GameObject* button = Dialog() ? Dialog()->FindDescendant("ButtonApplyCancel") : nullptr;
    if (auto* image = button ? button->GetComponent<engine::Image>() : nullptr)
        image->color = look == ButtonLook::apply ? colorApply : colorCancel;
    page_steps::SetCaption(slots::ChildLabel(button, "ApplyCancelCaption"), look == ButtonLook::apply ? "menuApply" : "menuCancel", 'A');
}

// Puts the dialog in its empty state. It also serves as the starting state while a download is
// under way, and a click on the button then only closes the dialog.
void OfferController::HandleFailLoad() {
    SetLook(ButtonLook::apply);
    slots::SetShown(Dialog() ? Dialog()->FindDescendant("NoContent") : nullptr, true);
    slots::SetShown(Dialog() ? Dialog()->FindDescendant("Content") : nullptr, false);
}

void OfferController::SetValueContent(const std::string& record) {
    engine::GameObject* dialog = Dialog();
    slots::SetShown(dialog ? dialog->FindDescendant("NoContent") : nullptr, false);
    slots::SetShown(dialog ? dialog->FindDescendant("Content") : nullptr, true);
    if (&kind_ == &kChallenge) {
        if (const std::optional<ChallengeRecord> challenge = ReadChallengeRecord(record)) {
            std::string word;
            for (const std::string& letter : challenge->letters) word += letter;
            SetText(dialog, "ValueText", word);
        }
        // A challenge shows its word only; the bonus icon and numbers below belong to missions.
        return;
    }
    const std::optional<MissionRecord> mission = ReadMissionRecord(record, Modules::listMissions.size());
    if (!mission) return;
    if (engine::Image* icon = slots::ChildImage(dialog, "IconRequire"))
        icon->sprite = Modules::listMissions[static_cast<std::size_t>(mission->itemIndex)].icon;
    // The reader checks the kind against kBonusKinds, not against this list, which may be shorter.
    if (engine::Image* icon = slots::ChildImage(dialog, "IconResult"); icon && mission->bonusKind < static_cast<int>(Modules::listIconBonus.size()))
        icon->sprite = Modules::listIconBonus[static_cast<std::size_t>(mission->bonusKind)];
    SetText(dialog, "NumRequire", "x" + std::to_string(mission->itemCount));
    SetText(dialog, "NumResult", "x" + std::to_string(mission->bonusAmount));
}

void OfferController::StartShowMessage() {
    // Comes first so that the dialog shows nothing to accept until a reply arrives; an active
    // record overrides it below.
    HandleFailLoad();
    if (kind_.use->empty()) return StartDownload();
    *kind_.autoGet = false;
    SetValueContent(*kind_.use);
    SetLook(ButtonLook::cancel);
    kind_.reset();
}

void OfferController::GetNewOffer() {
    // The record becomes active before save and reset, because reset parses the active record.
    // Clearing autoGet last means that later offers wait for a click.
    SetLook(ButtonLook::cancel);
    *kind_.use = *kind_.offered;
    kind_.save();
    kind_.reset();
    *kind_.autoGet = false;
}

void OfferController::ButtonApplyCancelClick() {
    page_steps::ButtonSound();
    // Cancelling drops the active record and asks for another offer at once. The drop is saved
    // before the download starts, so it holds even if the load fails.
    if (buttonLook == ButtonLook::cancel) {
        SetLook(ButtonLook::apply);
        kind_.use->clear();
        kind_.save();
        return StartDownload();
    }
    engine::GameObject* noContent = Dialog() ? Dialog()->FindDescendant("NoContent") : nullptr;
    // A visible "NoContent" means there is no offer to accept, so the button acts as the close
    // button.
    if (noContent && noContent->activeSelf()) return ButtonCloseClick();
    GetNewOffer();
}

void OfferController::ButtonCloseClick() {
    kind_.save();
    page_steps::ButtonSound();
    slots::FireTrigger(Dialog(), "TriClose");
}

void OfferController::Awake() {
    // Listening starts in Awake, ahead of the downloads that StartShowMessage and the button
    // begin.
    listener_ = engine::web::ChannelListener(kind_.name, [this](const engine::web::Reply& reply) { TakeOffer(reply); });
}

void OfferController::StartDownload() { StartRoutine(GetValueOffer()); }

// Only sends and waits; the reply is handled by TakeOffer through the channel. The request is a
// local of the coroutine, so awaiting it keeps it alive until it is done.
engine::Routine OfferController::GetValueOffer() {
    // An offer is one short line: anything longer is no offer.
    engine::web::Request request = engine::web::Post(*kind_.link, {{"table", kind_.table}}, {.maxReplyBytes = kMaxOfferBytes});
    engine::web::HandToChannel(request, kind_.name);
    co_await engine::Await(request);
}

void OfferController::TakeOffer(const engine::web::Reply& reply) {
    const std::string text(reply.text());
    if (!reply.ok()) engine::log::Info("{}: no offer ({})", kind_.name, engine::web::StatusName(reply.status));
    // The tests run in order, so the parser sees neither an empty text nor "null". The last one
    // refuses the record just completed unless isNew is set; a different text passes either way.
    const bool accepted = !text.empty() && text != "null" && kind_.reads(text) && (*kind_.isNew || text != *kind_.old);
    if (!accepted) {
        // "null" is the service's ordinary answer for no offer and is not logged as refused; an
        // empty reply with a good status is.
        if (reply.ok() && text != "null") engine::log::Info("{}: the offer '{}' is refused", kind_.name, text);
        return HandleFailLoad();
    }
    *kind_.offered = text;
    SetValueContent(text);
    SetLook(ButtonLook::apply);
    // GetNewOffer copies `offered` and switches the button to cancel, so it has to follow the two
    // steps above.
    if (*kind_.autoGet) GetNewOffer();
}
