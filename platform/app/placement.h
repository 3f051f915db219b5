#pragma once

#include "platform/base/graphics.h"

namespace falvik {

class FormWindow;

// Where the core puts a window, the same on every desktop. The usable area
// is the window's (FormWindow::UsableArea): its display without the desktop's
// panels, or the page beside the touch controls.

// Where a window whose outer rectangle is `window` goes to lie whole in
// `area` (the usable area of its display) by the least move: its new
// top-left corner. A window that fits keeps its corner; one larger than the
// area lies against the area's left and top edges.
TPoint PlaceInside(const TRect& window, const TRect& area);

// Each of the functions below that places a window first shrinks one that
// shrinks (FormWindow::Shrinks) just enough to lie whole in its usable area,
// or shows it one to one where that fits.

// Shows a window for the first time centred on area (its client area's
// middle on area's), then kept whole in its usable area.
void ShowCentred(FormWindow& window, const TRect& area);

// Moves a placed window the least distance that puts it, frame included,
// whole inside its usable area; a window that is whole there stays, one
// larger than the area lies against its left and top edges.
void KeepWhole(FormWindow& window);
// Moves a placed window towards corner, as far as keeps it whole in the
// usable area (as KeepWhole would place it there).
void MoveWhole(FormWindow& window, TPoint corner);

// Shows the main form's window for the first time: on a touch screen,
// where there are no windows to arrange, centred in its usable area, kept
// centred, and shown shrunk where it does not fit even so; elsewhere centred
// on its display.
void ShowMainWindow(FormWindow& window, bool touchScreen);

// Places a window again after its size or its usable area changed: one
// kept centred (FormWindow::Centred) is centred in its usable area, any
// other kept whole.
void KeepPlaced(FormWindow& window);
// Places a window shown over another (the message box over the game) again:
// over one kept centred, centred over it again, as that one is in its area;
// over any other, or none, kept whole where it is.
void KeepPlacedOver(FormWindow& window, const FormWindow* owner);

} // namespace falvik
