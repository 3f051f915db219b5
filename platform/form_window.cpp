/*
 * Derives a window's client and frame rectangles on screen from its position, pixels and borders.
 */
#include "platform/form_window.h"

#include "platform/form.h"

namespace falvik {

int FormWindow::DefaultHitTest(TPoint /*screen*/) const {
    return HTCLIENT;
}

TRect FormWindow::ClientArea() const {
    const TPoint corner = Position();
    return Pixels.Rect().Offset(corner.X, corner.Y);
}

TRect FormWindow::FrameArea() const {
    const TRect client = ClientArea();
    const TRect borders = Borders();
    // Borders holds a width per side: a Left of 8 moves the edge from 100 to 92.
    return {client.Left - borders.Left, client.Top - borders.Top, client.Right + borders.Right,
            client.Bottom + borders.Bottom};
}

} // namespace falvik
