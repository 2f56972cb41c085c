#include "services/stand_ins/ad_placeholder_view.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/hypercasual/ad_service.h"

namespace Zenlo::HyperCasual {
namespace {
// With sizeDelta zero the panel covers exactly its anchor range, given as fractions of the parent.
// On a 1000 x 2000 parent, Close from (0.85, 0.92) to (0.97, 0.985) spans 850 to 970 in width and
// 1840 to 1970 in height.
Node* Panel(World& world, Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Color color) {
    Node* node = world.CreateNode(name, parent);
    RectTransform* rect = node->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = Vec2(0.0f);
    node->AddComponent<Image>()->color = color;
    return node;
}

Text* Label(World& world, Node* parent, const char* text, int size) {
    Node* node = world.CreateNode("Label", parent);
    node->AddComponent<RectTransform>()->Stretch();
    Text* label = node->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::White();
    // Text that took raycasts would lie over its panel and get the taps meant for the panel's
    // Button.
    label->raycastTarget = false;
    return label;
}

template <class F>
void OnClick(Node* node, F action) {
    Button* button = node->AddComponent<Button>();
    button->transition = SelectableTransition::None;
    button->onClick.AddListener(action);
}
}  // namespace

void AdPlaceholderView::AttachTo(World& world) {
    for (AdService* ads : world.FindObjectsOfType<AdService>(true)) {
        // A service that already has a view is skipped, so AttachTo can be called again after more
        // services appear.
        if (ads->node()->GetComponent<AdPlaceholderView>()) continue;
        ads->node()->AddComponent<AdPlaceholderView>()->adService = Ref<AdService>(ads);
    }
}

void AdPlaceholderView::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("adService", adService);
    v("sortingOrder", sortingOrder);
}

void AdPlaceholderView::Awake() {
    World& w = world();
    Node* root = w.CreateNode("AdPlaceholderCanvas", node());
    root->AddComponent<RectTransform>();
    canvas_ = root->AddComponent<Canvas>();
    canvas_->sortingOrder = sortingOrder;
    root->AddComponent<GraphicRaycaster>();

    Node* advert = Panel(w, root, "Advert", {0, 0}, {1, 1}, Color(0.08f, 0.09f, 0.12f, 1));
    OnClick(advert, [] { AdMediationStandIn::ClickShow(); });
    Label(w, Panel(w, advert, "Title", {0.1f, 0.55f}, {0.9f, 0.75f}, Color(0.2f, 0.45f, 0.9f, 1)),
          "ADVERTISEMENT\n(local stand-in)", 64);
    // Countdown and Close are children of Advert, so hiding Advert hides them too, whatever their
    // own active flags.
    Node* countdown = w.CreateNode("Countdown", advert);
    RectTransform* countdownRect = countdown->AddComponent<RectTransform>();
    countdownRect->anchorMin = {0.1f, 0.35f};
    countdownRect->anchorMax = {0.9f, 0.5f};
    countdownRect->sizeDelta = Vec2(0.0f);
    countdown_ = Label(w, countdown, "", 48);
    Node* close = Panel(w, advert, "Close", {0.85f, 0.92f}, {0.97f, 0.985f}, Color(0.9f, 0.9f, 0.9f, 1));
    OnClick(close, [] { AdMediationStandIn::CloseShow(); });
    Label(w, close, "X", 56)->color = Color::Black();
    close_ = close;
    advert_ = advert;

    Node* banner = Panel(w, root, "Banner", {0, 0}, {1, 0.07f}, Color(0.75f, 0.75f, 0.75f, 0.75f));
    Ref<AdPlaceholderView> self(this);
    // Looks up the view and its service at tap time; AttachTo sets adService only after
    // AddComponent returns, so Awake must not depend on it.
    OnClick(banner, [self] {
        if (AdPlaceholderView* view = self.Get(); view && view->adService)
            AdMediationStandIn::ClickBanner(view->adService->BannerUnit());
    });
    Label(w, banner, "Banner advert (local stand-in)", 36)->color = Color::Black();
    banner_ = banner;
    advert->SetActive(false);
    banner->SetActive(false);
}

bool AdPlaceholderView::ShowingAdvert() const {
    return advert_ && advert_->ActiveSelf();
}
bool AdPlaceholderView::ShowingBanner() const {
    return banner_ && banner_->ActiveSelf();
}

void AdPlaceholderView::Update() {
    const AdService* ads = adService.Get();
    // An advert left through the emergency button is no longer drawn.
    const bool advert = ads && ads->Playing() && AdMediationStandIn::CurrentShow().active;
    if (advert_ && advert_->ActiveSelf() != advert) advert_->SetActive(advert);
    const bool banner = ads && AdMediationStandIn::BannerVisible(ads->BannerUnit());
    if (banner_ && banner_->ActiveSelf() != banner) banner_->SetActive(banner);
    // Repeated on each Update while the banner is up, so a changed background colour is picked up.
    if (Node* bannerNode = banner_.Get(); banner && bannerNode)
        bannerNode->GetComponent<Image>()->color = AdMediationStandIn::BannerBackground(ads->BannerUnit());
    if (!advert) {
        // Forgetting the number makes the next advert write its text even if it starts at the
        // second this one ended on.
        shownSeconds_ = -1;
        return;
    }

    const double left = AdMediationStandIn::CloseCountdown();
    const bool closable = left <= 0 && !AdMediationStandIn::Settings().neverCloses;
    if (close_ && close_->ActiveSelf() != closable) close_->SetActive(closable);
    // Rounding up keeps a number on screen until the time is really over: 4.2 shows 5 and 0.3
    // shows 1. Zero comes when left reaches 0, the same moment closable can turn true.
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_ || !countdown_) return;
    shownSeconds_ = seconds;
    if (seconds > 0)
        countdown_->text = "Ends in " + std::to_string(seconds) + " s";
    else
        countdown_->text =
            AdMediationStandIn::Settings().neverCloses ? "This advert never closes" : "Close with X";
}

}  // namespace Zenlo::HyperCasual
