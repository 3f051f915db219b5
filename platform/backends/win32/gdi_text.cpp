/*
 * Turns text into grayscale coverage masks with GDI and blends them in the font's colour onto the
 * game's bitmaps. Drawing looks the text up in a cache; on a miss it measures the text, has GDI
 * draw it into a temporary image and keeps the mask taken from that. Measuring alone shares the
 * drawing context and the fonts but leaves the cached masks untouched. One context serves both, so
 * the font selected last stays in force until the next selection.
 */
#include "platform/backends/win32/gdi_text.h"

#include "platform/backends/win32/api.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/backends/win32/strings.h"
#include "platform/base/platform_error.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/text_blend.h"

namespace falvik {

namespace {

// A text rendered once: its coverage mask, which starts Left pixels from the
// text's origin (negative: slanted and bold glyphs reach past their advance).
struct RenderedText {
    // Width * Height bytes, row by row from the top; 0 is background.
    std::vector<std::uint8_t> Coverage;
    int Width = 0;
    int Height = 0;
    int Left = 0;
};

using FontKey = std::tuple<std::string, TFontStyles, int>;

// The colour is left out, as it is applied only when the mask is blended: red and blue text share
// one mask. Style bits other than bold and italic are dropped because Select does not pass them to
// GDI.
FontKey KeyOf(const TFont& font) {
    return {font.Name, font.Style & (fsBold | fsItalic), font.Size};
}

// The texts of the game are few (labels, the level, the score); when a long
// game has shown many scores, the cache starts afresh instead of growing.
constexpr std::size_t MaxCachedTexts = 256;

struct TextCache {
    HDC Context = CreateCompatibleDC(nullptr);
    std::map<FontKey, HFONT> Fonts;
    std::map<std::pair<FontKey, std::string>, RenderedText> Texts;

    TextCache() {
        if (Context == nullptr) {
            throw PlatformError(SystemFailure("cannot make a drawing context for text"));
        }
    }
    ~TextCache() {
        // The context goes first: GDI does not delete a font that is still selected into one.
        DeleteDC(Context);
        for (const auto& [key, font] : Fonts) {
            DeleteObject(font);
        }
    }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Selects the font into the context. Its size is the em height in pixels
    // at 96 dpi, given to GDI as a negative character height.
    void Select(const TFont& font) {
        const FontKey key = KeyOf(font);
        auto found = Fonts.find(key);
        if (found == Fonts.end()) {
            const HFONT handle = CreateFontW(
                -FontPixelSize(font.Size), 0, 0, 0,
                (font.Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (font.Style & fsItalic) != 0,
                FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                ANTIALIASED_QUALITY, DEFAULT_PITCH, WideFromUtf8(font.Name).c_str());
            if (handle == nullptr) {
                throw PlatformError(SystemFailure("no usable font for \"" + font.Name + "\""));
            }
            found = Fonts.emplace(key, handle).first;
        }
        SelectObject(Context, found->second);
    }

    TextExtent Measure(const TFont& font, const std::wstring& text) {
        // Both the metrics and the extent come from the selected font, which stays selected for
        // DrawWhiteOnBlack when Render is the caller.
        Select(font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(Context, &metrics);
        SIZE size{};
        GetTextExtentPoint32W(Context, text.c_str(), static_cast<int>(text.size()), &size);
        return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
    }

    // The reference points into the cache and holds until a later call clears it, so it is to be
    // used before the next text is rendered.
    const RenderedText& Render(const TFont& font, std::string_view utf8) {
        auto key = std::make_pair(KeyOf(font), std::string(utf8));
        if (const auto found = Texts.find(key); found != Texts.end()) {
            return found->second;
        }
        if (Texts.size() >= MaxCachedTexts) {
            Texts.clear();
        }
        const std::wstring text = WideFromUtf8(utf8);
        const TextExtent extent = Measure(font, text);
        RenderedText rendered;
        // Half the line's height on each side leaves room for overhanging glyphs: an extent of 40
        // by 16 gives a margin of 8, a mask 56 wide and Left = -8, so Draw still puts the text's
        // origin at x.
        const int margin = extent.Height / 2;
        rendered.Left = -margin;
        rendered.Width = extent.Width + 2 * margin;
        rendered.Height = extent.Height;
        rendered.Coverage.resize(static_cast<std::size_t>(rendered.Width) * rendered.Height);
        DrawWhiteOnBlack(text, margin, rendered);
        return Texts.emplace(std::move(key), std::move(rendered)).first->second;
    }

    // GDI draws the text white on black into a 32-bit DIB; the green channel
    // of each pixel is then its coverage.
    void DrawWhiteOnBlack(const std::wstring& text, int x, RenderedText& into) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = into.Width;
        info.bmiHeader.biHeight = -into.Height; // rows top to bottom
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HBITMAP surface = CreateDIBSection(Context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (surface == nullptr) {
            throw PlatformError(SystemFailure("cannot make an image for text"));
        }
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        std::fill_n(static_cast<std::uint32_t*>(bits), into.Coverage.size(), 0u);
        const HGDIOBJ previous = SelectObject(Context, surface);
        SetTextColor(Context, RGB(255, 255, 255));
        SetBkMode(Context, TRANSPARENT);
        TextOutW(Context, x, 0, text.c_str(), static_cast<int>(text.size()));
        // GDI may queue its drawing, which has to finish before the pixels are read directly.
        GdiFlush();
        for (std::size_t i = 0; i < into.Coverage.size(); ++i) {
            // A pixel is 0x00RRGGBB, so the shift and the cast keep green: 0x00808080 gives 0x80.
            // Rows of 32-bit pixels have no padding, so index i is the same pixel in both arrays.
            into.Coverage[i] = static_cast<std::uint8_t>(pixels[i] >> 8);
        }
        // The image has to leave the context before it can be deleted.
        SelectObject(Context, previous);
        DeleteObject(surface);
    }
};

class GdiTextRasterizer final : public TextRasterizer {
public:
    TextExtent Measure(const TFont& font, std::string_view utf8) override {
        return Cache_.Measure(font, WideFromUtf8(utf8));
    }

    void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) override {
        const RenderedText& text = Cache_.Render(font, utf8);
        BlendCoverage(target, x + text.Left, y, text.Coverage.data(), text.Width, text.Height,
                      font.Color);
    }

private:
    TextCache Cache_;
};

} // namespace

std::unique_ptr<TextRasterizer> MakeGdiTextRasterizer() {
    return std::make_unique<GdiTextRasterizer>();
}

} // namespace falvik
