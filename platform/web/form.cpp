/*
 * Puts a form on the page as a canvas: drawing goes into a bitmap in memory, and a requested
 * animation frame converts that bitmap to RGBA and copies it out. Resizing and showing mark the
 * window dirty, and changes made before the same refresh share one presentation. The canvas is
 * looked up by its id on each call, so it has to exist before it is sized or placed. The form
 * answers for its size from the window's bitmap and for its position from the window.
 */
#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>

#include "platform/form.h"
#include "platform/web/window.h"

namespace falvik {
namespace {

// A form's size until its create handler sets the one it wants.
constexpr int InitialClientWidth = 320;
constexpr int InitialClientHeight = 240;

// clang-format off
EM_JS(void, CreateCanvas, (const char* id, const char* cssClass), {
    const canvas = document.createElement('canvas');
    canvas.id = UTF8ToString(id);
    canvas.className = UTF8ToString(cssClass);
    canvas.hidden = true;
    document.getElementById('desk').appendChild(canvas);
});

EM_JS(void, RemoveCanvas, (const char* id), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (canvas) canvas.remove();
});

// The canvas holds the pixels one to one; its size on the page is the same
// number of CSS pixels, which the page enlarges without smoothing.
EM_JS(void, SizeCanvas, (const char* id, int width, int height), {
    const canvas = document.getElementById(UTF8ToString(id));
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
});

EM_JS(void, PlaceCanvas, (const char* id, int x, int y, bool shown), {
    const canvas = document.getElementById(UTF8ToString(id));
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.hidden = !shown;
});

// The array is a view of the program's memory, not a copy; putImageData copies it before
// returning, so the caller may reuse its buffer. The view is made anew each time because growing
// the memory replaces the underlying buffer.
EM_JS(void, PutPixels, (const char* id, const void* rgba, int width, int height), {
    const canvas = document.getElementById(UTF8ToString(id));
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    // When the first complete frame was shown, for the start-up measurement.
    if (Module.falvikFirstFrame === undefined) Module.falvikFirstFrame = performance.now();
});

EM_JS(int, DeskWidth, (), { return document.getElementById('desk').clientWidth; });
EM_JS(int, DeskHeight, (), { return document.getElementById('desk').clientHeight; });

// The page's icon: the picture drawn into a canvas and handed over as a PNG.
EM_JS(void, SetPageIcon, (const void* rgba, int width, int height), {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const bytes = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
        // Made only when the page has no icon link; a later call finds this one and replaces its
        // picture.
        link = document.createElement('link');
        link.rel = 'icon';
        document.head.appendChild(link);
    }
    link.href = canvas.toDataURL('image/png');
});
// clang-format on

int NextWindowNumber() {
    // Counts up and never goes back, so a new canvas cannot take the id of one already removed.
    static int made = 0;
    return ++made;
}

// Our 0x00RRGGBB pixels as the canvas's opaque RGBA bytes.
void ToRgba(const TBitmap& pixels, std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, so the product is not computed in int. 320 x 240 pixels take
    // 307200 bytes; a buffer passed in again at the same size is not reallocated.
    rgba.resize(static_cast<std::size_t>(pixels.Width()) * pixels.Height() * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::uint32_t* row = pixels.ScanLine(y);
        for (int x = 0; x < pixels.Width(); ++x, out += 4) {
            // The casts keep the low eight bits: 0x00112233 becomes the bytes 11 22 33 FF.
            out[0] = static_cast<std::uint8_t>(row[x] >> 16);
            out[1] = static_cast<std::uint8_t>(row[x] >> 8);
            out[2] = static_cast<std::uint8_t>(row[x]);
            out[3] = 0xFF;
        }
    }
}

} // namespace

// Selector is built from Id, so Id must be declared before it in the class.
FormWindow::FormWindow(int width, int height, const char* cssClass)
    : Id("falvik-window-" + std::to_string(NextWindowNumber())), Selector("#" + Id) {
    CreateCanvas(Id.c_str(), cssClass);
    Resize(width, height);
}

FormWindow::~FormWindow() {
    // The pending callback holds a bare pointer to this window and would otherwise run after its
    // destruction.
    if (AnimationFrame_ != 0) {
        emscripten_cancel_animation_frame(AnimationFrame_);
    }
    RemoveCanvas(Id.c_str());
}

// Setting a canvas's width or height clears it, so the pixels have to be presented again.
void FormWindow::Resize(int width, int height) {
    Pixels.SetSize(width, height);
    SizeCanvas(Id.c_str(), width, height);
    MarkDirty();
}

void FormWindow::ShowAt(int x, int y) {
    // Set before MoveTo, which passes it on to decide whether the canvas is hidden.
    Shown_ = true;
    MoveTo(x, y);
    MarkDirty();
}

// No new frame is needed: the canvas keeps its pixels when it moves.
void FormWindow::MoveTo(int x, int y) {
    Left = x;
    Top = y;
    PlaceCanvas(Id.c_str(), x, y, Shown_);
}

void FormWindow::MarkDirty() {
    if (AnimationFrame_ == 0) {
        AnimationFrame_ = emscripten_request_animation_frame(&FormWindow::OnAnimationFrame, this);
    }
}

int FormWindow::OnAnimationFrame(double /*time*/, void* window) {
    auto* self = static_cast<FormWindow*>(window);
    // Cleared first, so that a later MarkDirty can request a new frame and the destructor does not
    // cancel a spent one.
    self->AnimationFrame_ = 0;
    self->Present();
    return EM_FALSE; // one frame, not a loop
}

void FormWindow::Present() {
    // An ImageData cannot have a zero side. A window skipped while hidden loses nothing, since
    // ShowAt marks it dirty.
    if (!Shown_ || Pixels.Width() == 0 || Pixels.Height() == 0) {
        return;
    }
    ToRgba(Pixels, Rgba_);
    PutPixels(Id.c_str(), Rgba_.data(), Pixels.Width(), Pixels.Height());
}

TRect DeskArea() {
    return Rect(0, 0, DeskWidth(), DeskHeight());
}

TForm::TForm()
    : Window_(std::make_unique<FormWindow>(InitialClientWidth, InitialClientHeight, "form")) {}

TForm::~TForm() = default;

int TForm::ClientWidth() const {
    return Window_->Pixels.Width();
}
int TForm::ClientHeight() const {
    return Window_->Pixels.Height();
}
// Each setter keeps the other side: from 320 x 240, a width of 640 gives 640 x 240 until the
// height is set too.
void TForm::SetClientWidth(int width) {
    Window_->Resize(width, ClientHeight());
}
void TForm::SetClientHeight(int height) {
    Window_->Resize(ClientWidth(), height);
}

int TForm::Left() const {
    return Window_->Left;
}
int TForm::Top() const {
    return Window_->Top;
}

// The page's visible area is the game's whole desktop.
TRect TForm::WorkArea() const {
    return DeskArea();
}

TCanvas& TForm::Canvas() {
    return Window_->Pixels.Canvas;
}

void TForm::SetIcon(const TBitmap& icon) {
    std::vector<std::uint8_t> rgba;
    ToRgba(icon, rgba);
    SetPageIcon(rgba.data(), icon.Width(), icon.Height());
}

// The application's loop ends when its main form is closed.
void TForm::Close() {
    // Only a flag: the canvas stays on the page until the window is destroyed.
    Window_->Closed = true;
}

void TForm::WMNCHitTest(TWMNCHitTest& Message) {
    Message.Result = HTCLIENT;
}

} // namespace falvik
