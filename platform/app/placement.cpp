#include "platform/app/placement.h"

#include <algorithm>

#include "platform/app/form_window.h"

namespace falvik {
namespace {

// The least move of [from, from + length) into [low, high); the low edge wins
// when it does not fit.
int MoveInto(int from, int length, int low, int high) {
    return std::max(std::min(from, high - length), low);
}

// Where a window's client area lies centred on area.
TPoint CentredCorner(const FormWindow& window, const TRect& area) {
    const TRect client = window.ClientArea();
    return {area.Left + (area.Width() - client.Width()) / 2,
            area.Top + (area.Height() - client.Height()) / 2};
}

// A window that shrinks takes the largest factor, up to 1, at which it lies
// whole in its usable area: below 1 only where its pixels one to one do not
// fit.
void FitShrunk(FormWindow& window) {
    const TRect area = window.UsableArea();
    const int width = window.Pixels.Width();
    const int height = window.Pixels.Height();
    if (!window.Shrinks || area.Width() <= 0 || area.Height() <= 0 || width <= 0 || height <= 0) {
        return; // an empty area shows nothing at any size
    }
    window.SetShrink(std::min({1.0, static_cast<double>(area.Width()) / width,
                               static_cast<double>(area.Height()) / height}));
}

} // namespace

TPoint PlaceInside(const TRect& window, const TRect& area) {
    return {MoveInto(window.Left, window.Width(), area.Left, area.Right),
            MoveInto(window.Top, window.Height(), area.Top, area.Bottom)};
}

void ShowCentred(FormWindow& window, const TRect& area) {
    FitShrunk(window);
    window.Show(CentredCorner(window, area));
    window.Placed = true;
    KeepWhole(window);
}

void KeepWhole(FormWindow& window) {
    if (window.Placed) {
        FitShrunk(window);
        MoveWhole(window, window.Position());
    }
}

void MoveWhole(FormWindow& window, TPoint corner) {
    const TPoint from = window.Position();
    const TRect frame = window.FrameArea().Offset(corner.X - from.X, corner.Y - from.Y);
    const TPoint inside = PlaceInside(frame, window.UsableArea());
    const TPoint to{corner.X + inside.X - frame.Left, corner.Y + inside.Y - frame.Top};
    if (!(to == from)) {
        window.MoveTo(to);
    }
}

void KeepPlaced(FormWindow& window) {
    if (window.Placed && window.Centred) {
        FitShrunk(window);
        MoveWhole(window, CentredCorner(window, window.UsableArea()));
    } else {
        KeepWhole(window);
    }
}

void KeepPlacedOver(FormWindow& window, const FormWindow* owner) {
    if (window.Placed && owner != nullptr && owner->Centred) {
        FitShrunk(window);
        MoveWhole(window, CentredCorner(window, owner->ClientArea()));
    } else {
        KeepWhole(window);
    }
}

void ShowMainWindow(FormWindow& window, bool touchScreen) {
    if (touchScreen) {
        window.Centred = true;
        window.Shrinks = true;
        ShowCentred(window, window.UsableArea());
    } else {
        ShowCentred(window, window.DisplayArea());
    }
}

} // namespace falvik
