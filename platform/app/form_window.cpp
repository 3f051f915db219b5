#include "platform/app/form_window.h"

#include <cmath>

#include "platform/app/form.h"

namespace falvik {

int FormWindow::DefaultHitTest(TPoint /*screen*/) const {
    return HTCLIENT;
}

void FormWindow::SetShrink(double factor) {
    if (factor != Shrink_) {
        Shrink_ = factor;
        ShowShrink();
    }
}

TRect FormWindow::ClientArea() const {
    const TPoint corner = Position();
    return Rect(corner.X, corner.Y, corner.X + Shown(Pixels.Width()),
                corner.Y + Shown(Pixels.Height()));
}

// Rounded up, but not for the error of the multiplication: a window shrunk
// to a length of the area is exactly that long.
int FormWindow::Shown(int length) const {
    return static_cast<int>(std::ceil(length * Shrink_ - 1e-6));
}

TPoint FormWindow::PixelAt(TPoint screen) const {
    const TPoint corner = Position();
    return {static_cast<int>(std::floor((screen.X - corner.X) / Shrink_)),
            static_cast<int>(std::floor((screen.Y - corner.Y) / Shrink_))};
}

TRect FormWindow::FrameArea() const {
    const TRect client = ClientArea();
    const TRect borders = Borders();
    return {client.Left - borders.Left, client.Top - borders.Top, client.Right + borders.Right,
            client.Bottom + borders.Bottom};
}

} // namespace falvik
