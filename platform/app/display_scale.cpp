#include "platform/app/display_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/app/form_window.h"

namespace falvik {
namespace {

// Scales read from the system (96 * 1.25 dpi, 1.5 from a ratio of pixels)
// are exact only up to their last bit.
constexpr double Slack = 1e-6;

// Takes factor, or the largest the usable area holds where that is less.
void TakeSizeFactor(TForm& form, double factor) {
    factor = std::min(factor, std::max(1.0, form.LargestSizeFactor()));
    if (factor != form.SizeFactor()) {
        form.SetSizeFactor(factor);
    }
}

} // namespace

double StartingSizeFactor(double scale) {
    return std::max(1.0, std::floor(scale * 2 + Slack) / 2);
}

double SizeFactorAfterMove(double factor, double from, double to) {
    return std::max(1.0, std::ceil(factor * to / from * 2 - 0.5 - Slack) / 2);
}

void StartAtDisplayScale(TForm& form) {
    FormWindow& window = form.Window();
    window.SizedForScale = window.DisplayScale();
    if (form.SizeFactor() != 0) {
        TakeSizeFactor(form, StartingSizeFactor(window.SizedForScale));
    }
}

void FollowDisplayScale(TForm& form) {
    FormWindow& window = form.Window();
    const double scale = window.DisplayScale();
    if (scale == window.SizedForScale) {
        return;
    }
    const double from = window.SizedForScale;
    window.SizedForScale = scale;
    if (form.SizeFactor() != 0) {
        TakeSizeFactor(form, SizeFactorAfterMove(form.SizeFactor(), from, scale));
    }
}

} // namespace falvik
