// CurrencyView: an amount of money as abbreviated text next to a currency icon, set at once or
// counted up (or down) from the amount shown before.
//
//   view->SetText(1500);                          // "1.5K" at once
//   view->SetText(4000, 0.3f, [] { ... });        // counts from 1500 over 0.3 s of game time
//
// lastAmount is the start of the next count: the target of a running count, not what is on screen.
// A count on a view whose text is hidden (or whose object is inactive) ends at once with the exact
// amount. onComplete runs the frame after the one that shows the final amount.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>

class Image;
class Text;

class CurrencyView : public Component {
public:
    Text* textField = nullptr;
    Image* image = nullptr;
    float AnimationTime = 1;
    RoutineHandle textAnimation;
    uint64_t lastAmount = 0;

    void SetText(const std::string& text);
    void SetText(uint64_t amount);
    void SetText(uint64_t value, float duration, std::function<void()> onComplete);
    void StopTextAnimation();
    void SetIcon(const Sprite& sprite);
    void ShowIcon();
    void HideIcon();

protected:
    bool TextShown() const;

private:
    Routine TextAnimation(uint64_t value, float duration, std::function<void()> onComplete);
};
