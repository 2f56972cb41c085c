/*
 * Wires a panel of debug controls to SystemService and fills in its texts. ManualStart has to come
 * first: it stores the service, adds the listeners and leaves the menu hidden. Show and Hide then
 * switch visibleRoot, and Update refreshes the resolution while that node is active. Controls are
 * reached through Refs that are checked before use, so a menu without some of them still works
 * with the rest.
 */
#include "services/zenlo/debug_menu_base.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/platform/app_info.h"
#include "engine/platform/display.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "services/hypercasual/system_service.h"
#include "services/zenlo/save_data_path_util.h"

namespace Zenlo {

void DebugMenuBase::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("visibleRoot", visibleRoot);
    v("versionsText", versionsText);
    v("resolutionText", resolutionText);
    v("testGroupText", testGroupText);
    v("fpsToggle", fpsToggle);
    v("lvMoveToggle", lvMoveToggle);
    v("mediationDebuggerButton", mediationDebuggerButton);
    v("creativeDebuggerButton", creativeDebuggerButton);
    v("resetSaveDataButton", resetSaveDataButton);
    v("closeButton", closeButton);
    v("inAppReviewButton", inAppReviewButton);
    v("allHandsButton", allHandsButton);
    v("userRecordFile", userRecordFile);
}

// Each call adds another set of listeners, so a second one would make a single click act twice.
// The service is stored first because RefreshTestGroupText at the end returns early without it.
void DebugMenuBase::ManualStart(HyperCasual::SystemService* service) {
    systemService = service;
    Ref<DebugMenuBase> self(this);
    // Wraps an action so that menu and service are looked up when the click happens; if either is
    // gone, the click does nothing. The listeners outlive this call, so they hold a Ref instead of
    // a raw pointer.
    auto withService = [self](auto action) {
        return [self, action] {
            DebugMenuBase* menu = self.Get();
            if (HyperCasual::SystemService* s = menu ? menu->systemService.Get() : nullptr) action(*menu, *s);
        };
    };
    if (Toggle* toggle = fpsToggle.Get()) {
        // Set before the listener is added and without notifying, so showing the switch as off
        // does not call the service.
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.Add([self](bool on) {
            if (DebugMenuBase* menu = self.Get(); menu && menu->systemService)
                menu->systemService->SetEnableFpsView(on);
        });
    }
    if (Toggle* toggle = lvMoveToggle.Get()) {
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.Add([self](bool on) {
            if (DebugMenuBase* menu = self.Get(); menu && menu->systemService)
                menu->systemService->SetEnableLevelMoveDebug(on);
        });
    }
    if (Button* b = mediationDebuggerButton.Get())
        b->onClick.AddListener(withService([](DebugMenuBase&, HyperCasual::SystemService& s) {
            s.ShowMediationDebugger();
            Log::Info("Show MediationDebugger");
        }));
    if (Button* b = creativeDebuggerButton.Get())
        b->onClick.AddListener(withService([](DebugMenuBase&, HyperCasual::SystemService& s) {
            s.ShowCreativeDebugger();
            Log::Info("Show CreativeDebugger");
        }));
    if (Button* b = resetSaveDataButton.Get())
        b->onClick.AddListener(
            withService([](DebugMenuBase& menu, HyperCasual::SystemService&) { menu.ResetSaveData(); }));
    if (Button* b = inAppReviewButton.Get())
        b->onClick.AddListener(withService(
            [](DebugMenuBase&, HyperCasual::SystemService& s) { s.RequestInAppReviewForDebug(); }));
    if (Button* b = allHandsButton.Get())
        b->onClick.AddListener(withService([](DebugMenuBase&, HyperCasual::SystemService& s) {
            if (s.OnAllHandsButton) s.OnAllHandsButton();
        }));
    // Not wrapped in withService, so the menu can be closed even when the service is gone.
    if (Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (DebugMenuBase* menu = self.Get()) menu->Hide();
        });
    RefreshTestGroupText();
    Hide();
}

void DebugMenuBase::Update() {
    // At 60 frames a second this is about every 1.07 s; Show refreshes the text itself so that it
    // is not stale until then.
    if (Visible() && Time::FrameCount() % 64 == 0) RefreshResolutionText();
}

void DebugMenuBase::Show() {
    if (Node* root = visibleRoot.Get()) root->SetActive(true);
    if (Text* versions = versionsText.Get()) {
        const int build = systemService ? systemService->BuildVersion() : 0;
        versions->text =
            fmt::format("app: {}\nbuild: {}\n{}", AppInfo::Version(), build, AppInfo::EngineVersion());
    }
    RefreshResolutionText();
}

void DebugMenuBase::Hide() {
    if (Node* root = visibleRoot.Get()) root->SetActive(false);
}

bool DebugMenuBase::Visible() const {
    const Node* root = visibleRoot.Get();
    return root && root->ActiveSelf();
}

// The service is reset first, and the test-group text is rebuilt last so that it shows the values
// after the reset.
void DebugMenuBase::ResetSaveData() {
    if (HyperCasual::SystemService* service = systemService.Get()) service->ResetSaveData();
    // The error_code overloads report a failure through error instead of throwing. A missing file
    // is not an error and logs nothing.
    std::error_code error;
    const std::string file = SaveDataPathUtil::MakeFullPath(userRecordFile);
    if (std::filesystem::exists(file, error) && !std::filesystem::remove(file, error))
        Log::Error("DebugMenu: cannot delete " + file + ": " + error.message());
    RefreshTestGroupText();
}

void DebugMenuBase::RefreshTestGroupText() {
    Text* label = testGroupText.Get();
    if (!label || !systemService) return;
    const HyperCasual::AbTestValueList values = systemService->GetAbTestValueList();
    std::string text;
    // Writes six lines, one per slot: slot 2 holding "B" gives "2: B", and a slot without a value
    // keeps its line with nothing after the colon.
    for (int slot = 0; slot <= 5; ++slot)
        text += fmt::format("{}: {}\n", slot, values.GetTestGroupRawValue(slot).value_or(std::string()));
    label->text = std::move(text);
}

void DebugMenuBase::RefreshResolutionText() {
    if (Text* label = resolutionText.Get())
        label->text = fmt::format("{:.0f} x {:.0f} {}dpi", static_cast<float>(Display::Width()),
                                  static_cast<float>(Display::Height()),
                                  systemService ? systemService->ScreenDpi() : 0.0f);
}

}  // namespace Zenlo
