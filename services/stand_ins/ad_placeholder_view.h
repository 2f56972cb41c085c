#pragma once
// What the local mediation shows in the window: a full-screen advert placeholder with a countdown,
// a body that counts a tap as a click, and its own close control once the countdown has run out;
// and the banner strip at the bottom. It builds its nodes on a canvas of its own, below the service
// canvas, so the emergency button lies over it. Only desktop builds draw adverts themselves, so it
// is attached at run time rather than shipped in the service prefab.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Button;
class Canvas;
class Node;
class Text;
class World;

namespace Zenlo::HyperCasual {

class AdService;

class AdPlaceholderView : public Component {
public:
    Ref<AdService> adService;
    /// Below the service canvas's order.
    int sortingOrder = 900;

    /// Gives every advert service in the world (that has none yet) its placeholder.
    static void AttachTo(World& world);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// The full-screen placeholder is up.
    bool ShowingAdvert() const;
    bool ShowingBanner() const;

private:
    Ref<Canvas> canvas_;
    Ref<Node> advert_;
    Ref<Text> countdown_;
    Ref<Node> close_;
    Ref<Node> banner_;
    int shownSeconds_ = -1;  // the countdown text is rebuilt only when its number changes
};

}  // namespace Zenlo::HyperCasual
