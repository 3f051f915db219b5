#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/backends/web/window.h"

namespace falvik {
namespace {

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
    if (!canvas) return;
    canvas.hidden = true;
    canvas.dispatchEvent(new Event('falvik-placed', {bubbles: true}));
    canvas.remove();
});

// The canvas holds the pixels one to one; its size and place on the page are
// in game pixels, which the page's style makes whole screen pixels
// (page/pixels.js).
EM_JS(void, SizeCanvas, (const char* id, int width, int height), {
    const canvas = document.getElementById(UTF8ToString(id));
    canvas.width = width;
    canvas.height = height;
    canvas.style.setProperty('--width', width);
    canvas.style.setProperty('--height', height);
});

// Where it lies, the factor it is shrunk by (the page scales it), whether it
// is shown. The page hears of it (an event "falvik-placed" from the canvas),
// for what it shows beside a window (page/legend.js).
// A canvas is a picture to a screen reader, named by the words given; a
// message's lines are its lines.
EM_JS(void, NameCanvas, (const char* id, const char* words), {
    const canvas = document.getElementById(UTF8ToString(id));
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', UTF8ToString(words).split(String.fromCharCode(13)).join(String.fromCharCode(10)));
});

EM_JS(void, SayPolitely, (const char* line), {
    document.getElementById('said').textContent = UTF8ToString(line);
});

EM_JS(void, PlaceCanvas, (const char* id, int x, int y, double shrink, bool shown), {
    const canvas = document.getElementById(UTF8ToString(id));
    canvas.style.setProperty('--x', x);
    canvas.style.setProperty('--y', y);
    canvas.style.setProperty('--shrink', shrink);
    canvas.hidden = !shown;
    canvas.dispatchEvent(new Event('falvik-placed', {bubbles: true}));
});

EM_JS(void, PutPixels, (const char* id, const void* rgba, int width, int height), {
    const canvas = document.getElementById(UTF8ToString(id));
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    if (Module.falvikFirstFrame !== undefined) return;
    // When the first complete frame was shown, for the start-up measurement;
    // what waited for it runs once the browser has drawn it.
    Module.falvikFirstFrame = performance.now();
    requestAnimationFrame(function() {
        setTimeout(function() {
            for (const work of (Module.falvikLater || []).splice(0)) work();
        });
    });
});

// The area a window (its canvas's id) may use and a point of the page, in
// game pixels.
EM_JS(void, ReadUsableArea, (const char* id, int* edges), {
    HEAP32.set(falvikPixels.usableArea(UTF8ToString(id)), edges >> 2);
});
EM_JS(int, PagePoint, (double css), { return falvikPixels.point(css); });
EM_JS(double, PageScale, (), { return falvikPixels.scale(); });

// The page's icon: the picture drawn into a canvas and handed over as a PNG,
// once the first frame is on the screen (the page names the same picture,
// icon-32.png, until then).
EM_JS(void, SetPageIcon, (const void* rgba, int width, int height), {
    const bytes = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
    function draw() {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
        let link = document.querySelector('link[rel="icon"]');
        if (!link) {
            link = document.createElement('link');
            link.rel = 'icon';
            document.head.appendChild(link);
        }
        link.href = canvas.toDataURL('image/png');
    }
    if (Module.falvikFirstFrame === undefined && Module.falvikLater) {
        Module.falvikLater.push(draw);
    } else {
        draw();
    }
});
// clang-format on

int NextWindowNumber() {
    static int made = 0;
    return ++made;
}

// Our 0x00RRGGBB pixels as the canvas's opaque RGBA bytes.
void ToRgba(const TBitmap& pixels, std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(pixels.Width()) * pixels.Height() * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::uint32_t* row = pixels.ScanLine(y);
        for (int x = 0; x < pixels.Width(); ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(row[x] >> 16);
            out[1] = static_cast<std::uint8_t>(row[x] >> 8);
            out[2] = static_cast<std::uint8_t>(row[x]);
            out[3] = 0xFF;
        }
    }
}

} // namespace

WebWindow::WebWindow(int width, int height, const char* cssClass)
    : Id("falvik-window-" + std::to_string(NextWindowNumber())) {
    CreateCanvas(Id.c_str(), cssClass);
    Resize(width, height);
}

WebWindow::~WebWindow() {
    if (AnimationFrame_ != 0) {
        emscripten_cancel_animation_frame(AnimationFrame_);
    }
    RemoveCanvas(Id.c_str());
}

void WebWindow::Resize(int width, int height) {
    Pixels.SetSize(width, height);
    SizeCanvas(Id.c_str(), width, height);
}

void WebWindow::Show(TPoint corner) {
    Visible_ = true;
    MoveTo(corner);
    Invalidate();
}

void WebWindow::MoveTo(TPoint corner) {
    Position_ = corner;
    PlaceCanvas(Id.c_str(), corner.X, corner.Y, Shrink(), Visible_);
}

void WebWindow::Hide() {
    Visible_ = false;
    PlaceCanvas(Id.c_str(), Position_.X, Position_.Y, Shrink(), Visible_);
}

void WebWindow::ShowShrink() {
    PlaceCanvas(Id.c_str(), Position_.X, Position_.Y, Shrink(), Visible_);
}

// The page's usable area: beside the touch controls and within what the
// browser shows, in the game pixels the windows are placed in
// (page/pixels.js). The page has no display beyond it.
TRect WebWindow::DisplayArea() const {
    int edges[4];
    ReadUsableArea(Id.c_str(), edges);
    return Rect(edges[0], edges[1], edges[2], edges[3]);
}

double WebWindow::DisplayScale() const {
    return PageScale();
}

void WebWindow::Describe(const std::string& words) {
    NameCanvas(Id.c_str(), words.c_str());
}

void WebWindow::Say(const std::string& line) {
    SayPolitely(line.c_str());
}

void WebWindow::SetIcon(const TBitmap& icon) {
    std::vector<std::uint8_t> rgba;
    ToRgba(icon, rgba);
    SetPageIcon(rgba.data(), icon.Width(), icon.Height());
}

void WebWindow::Invalidate() {
    if (AnimationFrame_ == 0) {
        AnimationFrame_ = emscripten_request_animation_frame(&WebWindow::OnAnimationFrame, this);
    }
}

int WebWindow::OnAnimationFrame(double /*time*/, void* window) {
    auto* self = static_cast<WebWindow*>(window);
    self->AnimationFrame_ = 0;
    self->PresentNow();
    return EM_FALSE; // one frame, not a loop
}

void WebWindow::PresentNow() {
    if (!Visible_ || Pixels.Width() == 0 || Pixels.Height() == 0) {
        return;
    }
    ToRgba(Pixels, Rgba_);
    PutPixels(Id.c_str(), Rgba_.data(), Pixels.Width(), Pixels.Height());
}

TPoint PointInGamePixels(double clientX, double clientY) {
    return TPoint{PagePoint(clientX), PagePoint(clientY)};
}

} // namespace falvik
