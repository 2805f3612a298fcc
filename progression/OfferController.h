#pragma once
// The mission and challenge dialogs' controllers. Each fetches today's offer from the score
// service, shows it, and keeps the player's choice: accepted (active, counted in every run)
// or dropped. The first offer after a launch with nothing active is accepted at once; an offer
// equal to the one last completed is refused until a later day. A reply that is not a valid
// record (ReadMissionRecord, ReadChallengeRecord) is a failed load: the dialog says there is
// nothing, and the next return to the menu asks again. A download's reply reaches the
// controller on the web channel of its kind's name ("mission", "challenge"), so a run's record
// keeps it and its replay takes it in the same frame.
//
// The controllers live on objects that stay active with the main page ("MissionsService",
// "ChallengeService"), so a download goes on while the dialog is hidden; the dialog's buttons
// name them as their click target. Content: "messageBox" (the dialog's name). The dialog's
// children by name: "Title", "Info", "Note", "NoContent", "Content" (the record's display),
// "ButtonApplyCancel" (its image takes the apply or cancel colour) with "ApplyCancelCaption";
// missions show "IconRequire", "NumRequire", "IconResult", "NumResult", challenges "ValueText".
#include <glm/vec4.hpp>

#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/web/ReplyChannels.h"

struct OfferKind;

class OfferController : public engine::Component {
public:
    glm::vec4 colorApply{0.2f, 0.72f, 0.3f, 1};   // the button's colour for each look
    glm::vec4 colorCancel{0.92f, 0.32f, 0.26f, 1};
    // The button's look says what it does: cancel the active offer, or apply the one shown.
    enum class ButtonLook { apply, cancel };
    ButtonLook buttonLook = ButtonLook::apply;

    // The longest reply an offer may be.
    static constexpr std::size_t kMaxOfferBytes = 4096;

    void Configure(engine::Params& params) override;
    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // The main page, on every return to the menu (without re-labelling).
    void StartShowMessage();
    // The main page, before it opens the dialog.
    void UpdateLanguage();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();

protected:
    explicit OfferController(const OfferKind& kind) : kind_(kind) {}

private:
    engine::GameObject* Dialog() const;
    void GetNewOffer();
    void HandleFailLoad();
    void SetValueContent(const std::string& record);
    void SetLook(ButtonLook look);
    void StartDownload();
    engine::Routine GetValueOffer();
    // A reply to a download, live or (in a replay) as the run's record kept it.
    void TakeOffer(const engine::web::Reply& reply);

    const OfferKind& kind_;
    std::string messageBox_;
    engine::web::ChannelListener listener_;  // on the kind's name ("mission", "challenge")
};

class MissionsController : public OfferController {
public:
    MissionsController();
};

class ChallengeController : public OfferController {
public:
    ChallengeController();
};
