/*
 * Keeps the lists of live UI objects and drives them through the frame. The input phase lays the
 * canvases out before it ticks the current event system, so input meets up-to-date rects. The
 * render phase refreshes selectables, advances tints and only marks the draw list stale; the next
 * DrawList call builds it. Layout writes frame, depth and group state into the graphics, and
 * BuildDrawList lays out again before it turns them into screen triangles batched by texture.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/render/render_scene.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {
// A repeated add keeps the item's first place in the list.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    world_.Subscribe(WorldPhase::Input, this, kInputOrder);
    world_.Subscribe(WorldPhase::Render, this, kRenderOrder);
    // The scene is given the list's address and a callback holding `this`, so this object must
    // stay where it is in memory.
    RenderScene::Of(world_).AddOverlay(&drawList_, 0, [this] { DrawList(); });
}

// The overlay is not removed: systems only die with their world, when nothing draws any more (and
// the render scene may already be gone).
UiSystem::~UiSystem() {
    world_.Unsubscribe(this);
}

void UiSystem::OnPhase(WorldPhase phase) {
    if (phase == WorldPhase::Input) {
        Layout();
        if (EventSystem* eventSystem = CurrentEventSystem()) eventSystem->Tick();
    } else if (phase == WorldPhase::Render) {
        // The size is read again on each turn, so the loop tolerates a list that changes while
        // states refresh.
        for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->RefreshState();
        const float unscaled = Time::UnscaledDeltaTime(), scaled = Time::DeltaTime();
        for (Canvas* canvas : rootCanvases_)
            for (const Ref<Graphic>& ref : canvas->graphics_)
                if (Graphic* g = ref.Get()) g->AdvanceTint(unscaled, scaled);
        // A frame in which nobody asks for the list costs no build.
        drawListStale_ = true;
    }
}

const UiDrawList& UiSystem::DrawList() {
    if (drawListStale_) {
        drawListStale_ = false;
        BuildDrawList();
    }
    return drawList_;
}

Vec2 UiSystem::ScreenSize() {
    return {static_cast<float>(Display::Width()), static_cast<float>(Display::Height())};
}

// The last one added is current. After adding A and then B it is B; when B is removed, A takes
// over again.
EventSystem* UiSystem::CurrentEventSystem() const {
    return eventSystems_.empty() ? nullptr : eventSystems_.back();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    AddOnce(canvases_, canvas);
}
void UiSystem::RemoveCanvas(Canvas* canvas) {
    Remove(canvases_, canvas);
    Remove(rootCanvases_, canvas);
    // Depth -1 marks a graphic that is in no canvas's list.
    for (const Ref<Graphic>& ref : canvas->graphics_)
        if (Graphic* g = ref.Get()) g->depth_ = -1;
    canvas->graphics_.clear();
}
void UiSystem::AddRaycaster(BaseRaycaster* raycaster) {
    AddOnce(raycasters_, raycaster);
}
void UiSystem::RemoveRaycaster(BaseRaycaster* raycaster) {
    Remove(raycasters_, raycaster);
}
void UiSystem::AddEventSystem(EventSystem* eventSystem) {
    // Unlike AddOnce, adding again moves the event system to the end and so makes it current.
    Remove(eventSystems_, eventSystem);
    eventSystems_.push_back(eventSystem);
}
void UiSystem::RemoveEventSystem(EventSystem* eventSystem) {
    Remove(eventSystems_, eventSystem);
}
void UiSystem::AddSelectable(Selectable* selectable) {
    AddOnce(selectables_, selectable);
}
void UiSystem::RemoveSelectable(Selectable* selectable) {
    Remove(selectables_, selectable);
}

// Builds the root list afresh on each call, so canvases that were disabled or nested since the
// last one drop out.
void UiSystem::Layout() {
    screenSize_ = ScreenSize();
    rootCanvases_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->IsActiveAndEnabled() && !canvas->node()->IsDestroying() && canvas->IsRootCanvas())
            rootCanvases_.push_back(canvas);
    // Insertion sort: stable (equal orders keep their enabling order) and free of allocation.
    for (size_t i = 1; i < rootCanvases_.size(); ++i)
        for (size_t j = i; j > 0 && rootCanvases_[j]->sortingOrder < rootCanvases_[j - 1]->sortingOrder; --j)
            std::swap(rootCanvases_[j], rootCanvases_[j - 1]);
    for (Canvas* canvas : rootCanvases_) LayoutCanvas(*canvas);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    // Depths are reset first: graphics that Visit reaches again get a new one, and those that are
    // gone keep -1.
    for (const Ref<Graphic>& old : canvas.graphics_)
        if (Graphic* g = old.Get()) g->depth_ = -1;
    canvas.graphics_.clear();

    float scale = Canvas::ScaleFor(screenSize_, canvas.referenceResolution, canvas.matchWidthOrHeight);
    // A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by 720 units.
    Vec2 size = screenSize_ / scale;
    canvas.scaleFactor_ = scale;
    canvas.size_ = size;

    // The canvas's own rect is the whole screen, whatever its anchors say.
    RectTransform* rectTransform = canvas.node()->GetComponent<RectTransform>();
    Vec2 pivot = rectTransform ? rectTransform->pivot : Vec2(0.5f);
    UiLayoutFrame frame;
    // The rect is relative to the pivot. For 1280 by 720 and pivot 0.5 it starts at (-640, -360),
    // and the translation (640, 360) below brings that corner to the canvas origin.
    frame.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    frame.toCanvas[2] = Vec3(size * pivot, 1.0f);
    if (rectTransform) rectTransform->frame_ = frame;
    Visit(canvas.node(), canvas, frame, GroupState{}, true);
}

// Walks parents before children, so children get higher depths and are drawn over them. `group` is
// passed by value: what a node changes reaches its own subtree but not its siblings.
void UiSystem::Visit(Node* node, Canvas& canvas, const UiLayoutFrame& parent, GroupState group,
                     bool isCanvasNode) {
    if (!node->ActiveInHierarchy() || node->IsDestroying()) return;
    const UiLayoutFrame* frame = &parent;
    // The canvas node already has its frame from LayoutCanvas. A node without a RectTransform
    // passes its parent's frame on.
    if (!isCanvasNode)
        if (auto* rectTransform = node->GetComponent<RectTransform>()) frame = &rectTransform->Layout(parent);

    const auto& components = node->Components();
    // Groups are gathered in a pass of their own, so they affect this node's graphics whatever the
    // component order. Alphas multiply: 0.5 above and 0.8 here give 0.4.
    for (const auto& c : components) {
        auto* canvasGroup = Node::As<CanvasGroup>(c.get());
        if (!canvasGroup || !canvasGroup->IsActiveAndEnabled()) continue;
        if (canvasGroup->ignoreParentGroups) group = GroupState{};
        group.alpha *= canvasGroup->alpha;
        group.blocksRaycasts = group.blocksRaycasts && canvasGroup->blocksRaycasts;
    }
    for (const auto& c : components) {
        auto* graphic = Node::As<Graphic>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        graphic->frame_ = *frame;
        graphic->canvas_ = &canvas;
        // The list size before the append is this graphic's index in drawing order.
        graphic->depth_ = static_cast<int>(canvas.graphics_.size());
        graphic->groupAlpha_ = group.alpha;
        graphic->groupBlocksRaycasts_ = group.blocksRaycasts;
        canvas.graphics_.emplace_back(graphic);
    }
    // Index loop over a copy of the frame: children lay out against this node's rect.
    const UiLayoutFrame own = *frame;
    for (size_t i = 0; i < node->ChildCount(); ++i) Visit(node->Child(i), canvas, own, group, false);
}

void UiSystem::BuildDrawList() {
    Layout();

    // A glyph atlas that grew or was cleared while texts were built leaves the earlier texts'
    // texture coordinates stale: build once more (the atlas then holds everything).
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t atlasChanges = Font::AtlasChangeCount();
        drawList_.Clear();
        for (Canvas* canvas : rootCanvases_)
            for (const Ref<Graphic>& ref : canvas->graphics_)
                if (Graphic* g = ref.Get()) AppendGraphic(*g, canvas->ScaleFactor());
        // An unchanged count means the texture coordinates just written match the atlas, so one
        // pass is enough.
        if (Font::AtlasChangeCount() == atlasChanges) break;
    }
}

void UiSystem::AppendGraphic(Graphic& graphic, float scale) {
    Color tint = graphic.TintColor();
    float alpha = graphic.groupAlpha_;
    // A fully transparent graphic is dropped before its mesh is built, which also spares a text
    // its layout.
    if (alpha * tint.a <= 0.0f) return;

    mesh_.Clear();
    graphic.PopulateMesh(mesh_, graphic.frame_.rect);
    // Effects run in component order, each on the mesh the one before it left.
    for (const auto& c : graphic.node()->Components())
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect && effect->IsActiveAndEnabled())
            effect->ModifyMesh(mesh_);
    // Leaving before the batch step keeps empty batches out of the list.
    if (mesh_.indices.empty()) return;

    const Texture* texture = graphic.MainTexture();
    // Mesh indices count from 0, so they are shifted by the vertices already present: with 8 in
    // the list, index 2 becomes 10.
    auto base = static_cast<uint32_t>(drawList_.vertices.size());
    const Mat3& toCanvas = graphic.frame_.toCanvas;
    for (const UiVertex& v : mesh_.vertices) {
        // Canvas units become pixels and y is flipped: (100, 50) at scale 2 on a screen 1080 high
        // ends at (200, 980).
        Vec2 p = Vec2(toCanvas * Vec3(v.position, 1.0f)) * scale;
        Color color = v.color * tint;
        color.a *= alpha;
        drawList_.vertices.push_back({{p.x, screenSize_.y - p.y}, v.uv, color});
    }
    // Only the last batch can be extended, which keeps the drawing order: textures A, A, B, A give
    // three batches.
    if (drawList_.batches.empty() || drawList_.batches.back().texture != texture)
        drawList_.batches.push_back({texture, static_cast<uint32_t>(drawList_.indices.size()), 0});
    for (uint32_t index : mesh_.indices) drawList_.indices.push_back(base + index);
    drawList_.batches.back().indexCount += static_cast<uint32_t>(mesh_.indices.size());
}
