#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/input/control.h"
#include "platform/input/keys.h"

namespace falvik {

// Results of the non-client hit test.
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// The hit-test question the window system asks for a mouse position: the
// point in screen coordinates and the answer the handler leaves in Result.
struct TWMNCHitTest {
    int XPos = 0;
    int YPos = 0;
    int Result = 0;
};

class FormWindow; // the backend's window, hidden from the game

// A form's client size until its create handler sets the one it wants.
inline constexpr int InitialClientWidth = 320;
inline constexpr int InitialClientHeight = 240;

// A borderless top-level window. It is made hidden, sized by the program,
// shown centred on the desktop, and keeps its top-left corner when resized
// unless the new size would take it off the usable area of its display: then
// it moves the least distance that keeps it whole there.
// Key preview is on: the handlers receive every key as a virtual-key code,
// key-down with the system's auto-repeat, key-up once (and only for a key
// whose key-down the window saw). The window's own Canvas is presented on
// screen after the handlers have drawn into it.
class TForm {
public:
    // Its window is made by the application's backend, hidden, at
    // InitialClientWidth x InitialClientHeight, with the application's title.
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TColor Color = clBlack;

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    // The window's screen position: for a borderless window, its client area's.
    int Left() const;
    int Top() const;

    // The usable area of the display the window is on (without the desktop's
    // panels), in screen coordinates.
    TRect UsableArea() const;

    // What the window shows. Drawing here is what the player sees.
    TCanvas& Canvas();

    // Sets the window's icon from a picture.
    void SetIcon(const TBitmap& icon);

    // Closes the window; the last one to close ends the application.
    void Close();

    // For a screen reader (see FormWindow::Describe and Say): the window's
    // name, and a line said when something in it changes.
    void Describe(const std::string& name);
    void Say(const std::string& line);

    // Event entry points, called by the application (and by tests). Each one
    // runs the matching handler below.
    void DoCreate();
    void DoDestroy();
    void DoKeyDown(TKey key);
    void DoKeyUp(TKey key);
    void DoPaint();
    int DoHitTest(int screenX, int screenY);

    FormWindow& Window() { return *Window_; }

    // --- What the application asks of the form, and tells it. The defaults
    // suit a form that has none of it.

    // What one of the player's controls other than the keyboard does (a pad's
    // button or stick, a gesture, a button of the desktop's): the key it
    // holds for the form, which then reaches the handlers as the keyboard's
    // does. Asked as the control is pressed.
    virtual Binding Bind(Control /*control*/) const { return {}; }
    // The width in pixels of the cells a swipe counts (see TouchGestures);
    // 0: the fingers make no gestures.
    virtual int TouchCell() const { return 0; }
    // The form's size factor, where it has one: its lengths are those of a
    // 96-dpi display times the factor, a multiple of 0.5, at least 1 (the
    // game's Scale); 0 where it has none, and the display's scale changes
    // nothing (display_scale.h). The largest factor at which its window lies
    // whole in its usable area. Taking another factor rebuilds and repaints
    // the form at it; where its memory cannot be had, the form stays as it is.
    virtual double SizeFactor() const { return 0; }
    virtual double LargestSizeFactor() const { return SizeFactor(); }
    virtual void SetSizeFactor(double /*factor*/) {}
    // Whether the screen is kept awake for the form: something going on by
    // itself while the player watches.
    virtual bool WantsScreenAwake() const { return false; }

    // The desktop hid the form (the page in another tab, a locked screen).
    virtual void Hidden() {}
    // On a touch screen, where the form is all the player sees: once, after
    // LoadState and before the form is first shown.
    virtual void ShownOnTouchScreen() {}
    // The usable area of a desktop that shows nothing past it changed (the
    // phone turned, the browser's bars came or went).
    virtual void UsableAreaChanged() {}

    // What the form needs to come back as it is after the program was ended
    // without the player's asking (a page its browser threw away); empty when
    // there is nothing to save. The application asks for it and hands it to
    // the desktop (TApplication::SaveState).
    virtual std::vector<std::uint8_t> SaveState() const { return {}; }
    // Comes back as a state saved by an earlier run says, after the create
    // handler and before the form is shown. False, changing nothing, for a
    // state the form does not accept whole.
    virtual bool LoadState(const std::vector<std::uint8_t>& /*state*/) { return false; }

protected:
    virtual void FormCreate() {}
    virtual void FormDestroy() {}
    virtual void FormKeyDown(TKey& /*Key*/) {}
    virtual void FormKeyUp(TKey& /*Key*/) {}
    virtual void FormPaint() {}
    // The default handling: everything is client area.
    virtual void WMNCHitTest(TWMNCHitTest& Message);

private:
    void Resize(int width, int height);

    std::unique_ptr<FormWindow> Window_;
};

} // namespace falvik
