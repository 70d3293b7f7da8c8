// The line's overview on a portrait phone: the first line, just bought, fills the screen's height
// between the HUD's top row (gold, vault, settings) and its bottom row (which line, the arrows), with
// every station's pick box and tag whole on the screen and clear of both rows.
#include "ScreenProbe.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "station/ProductionSegment.h"
#include "ui/widgets/Tag.h"
#include "ui/windows/HUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Rect {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void Add(glm::vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    void Add(const Rect& r) { Add(r.lo), Add(r.hi); }
};

Rect OnScreen(const BoxCollider& box) {
    const Bounds b = box.GetBounds();
    Rect r;
    for (int i = 0; i < 8; ++i)
        r.Add(play::ScreenPoint(b.center +
                                b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1)));
    return r;
}

// A world label's card (turned to the camera) or a canvas element, in screen pixels.
Rect OnScreen(const RectTransform& rt, bool world) {
    Rect r;
    if (world) {
        glm::vec3 c[4];
        rt.GetWorldCorners(c);
        for (const glm::vec3& p : c)
            r.Add(play::ScreenPoint(p));
    } else {
        glm::vec2 c[4];
        rt.GetScreenCorners(c);
        for (const glm::vec2& p : c)
            r.Add(p);
    }
    return r;
}

// A part of the HUD by its name, anywhere under the HUD.
const RectTransform* HudPart(const Transform& t, const char* name) {
    for (const Transform* child : t.Children()) {
        if (child->gameObject()->Name() == name)
            if (const auto* rt = child->gameObject()->GetComponent<RectTransform>()) return rt;
        if (const RectTransform* found = HudPart(*child, name)) return found;
    }
    return nullptr;
}

struct Size {
    const char* name;
    int width, height;
    float share; // of the screen's height the line spans at least
};

// The portrait sizes of the screen tests. The camera fits the line's width, so a phone taller than
// 9:16 shows it as big and leaves the rest of its height to the floor.
const std::vector<Size> Sizes = {{"360x740 CSS at 2", 720, 1480, 0.6f},
                                 {"360x740 CSS at 3", 1080, 2220, 0.6f},
                                 {"412x915 CSS at 2.625", 1082, 2402, 0.55f},
                                 {"1080x1920", 1080, 1920, 0.7f},
                                 {"540x960", 540, 960, 0.7f}};

TEST(OverviewFrame, TheLineFillsThePortraitScreenBetweenTheHudRows) {
    for (const Size& s : Sizes) {
        SCOPED_TRACE(s.name);
        ScreenProbe probe({s.width, s.height});
        probe.Frames(1);
        ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
        ASSERT_TRUE(line->TryToBuy());
        probe.Frames(90);
        // Every part of the rows, as on a line between two others past the first-run tutorial.
        HUD::Instance->ArrowButtons.Show();
        HUD::Instance->ActivateSettingsButton();
        probe.Frames(30);

        float top = static_cast<float>(s.height), bottom = 0;
        for (const char* name :
             {"Gold", "MoneyVault", "SettingsButton", "LineIndicator", "ArrowUp", "ArrowDown"}) {
            const RectTransform* part = HudPart(HUD::Instance->transform(), name);
            ASSERT_NE(part, nullptr) << name;
            ASSERT_TRUE(part->gameObject()->ActiveInHierarchy()) << name;
            const Rect r = OnScreen(*part, false);
            if (r.lo.y > s.height / 2.f)
                top = std::min(top, r.lo.y);
            else
                bottom = std::max(bottom, r.hi.y);
        }
        ASSERT_LT(bottom, top);

        Rect all;
        for (ProductionSegment* station : line->Stations()) {
            const std::string name = station->gameObject()->Name();
            const auto* tag = dynamic_cast<Tag*>(station->levelTag);
            ASSERT_NE(tag, nullptr) << name;
            for (const Rect& r : {OnScreen(*station->gameObject()->GetComponent<BoxCollider>()),
                                  OnScreen(*tag->gameObject()->GetComponent<RectTransform>(), true)}) {
                EXPECT_GE(r.lo.x, 0) << name;
                EXPECT_LE(r.hi.x, s.width) << name;
                EXPECT_GE(r.lo.y, bottom) << name << " under the HUD's bottom row";
                EXPECT_LE(r.hi.y, top) << name << " under the HUD's top row";
                all.Add(r);
            }
        }
        const float share = (all.hi.y - all.lo.y) / static_cast<float>(s.height);
        EXPECT_GE(share, s.share) << "the line spans " << share * 100 << " % of the height";
        std::printf(
            "[ overview ] %s: the line spans %.0f %% of the height (%.0f..%.0f of %d px, rows at %.0f "
            "and %.0f), %.0f..%.0f of its width\n",
            s.name, share * 100, all.lo.y, all.hi.y, s.height, bottom, top, all.lo.x, all.hi.x);
    }
}

} // namespace
