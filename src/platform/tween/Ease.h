// Ease functions: map linear progress t in [0, 1] to eased progress (may overshoot for Back/Elastic).
#pragma once

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
};

inline constexpr float BackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t, float overshoot = BackOvershoot);
