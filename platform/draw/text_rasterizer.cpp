/*
 * Holds the program's single text rasteriser and its line cache in one static: a maker is
 * installed first, and the first use then builds both.
 */
#include "platform/draw/text_rasterizer.h"

#include "platform/base/platform_error.h"
#include "platform/draw/text_line_cache.h"

namespace falvik {
namespace {

struct InstalledRasterizer {
    TextRasterizerMaker Make = nullptr;
    std::unique_ptr<TextRasterizer> Made;
    std::unique_ptr<TextLineCache> Lines; // made and dropped with Made
};

InstalledRasterizer& Installed() {
    static InstalledRasterizer installed;
    return installed;
}

} // namespace

void InstallTextRasterizer(TextRasterizerMaker make) {
    InstalledRasterizer& installed = Installed();
    // Installing the same maker again keeps the cached lines; a different one destroys both
    // objects, so references handed out earlier dangle.
    if (installed.Make != make) {
        installed.Make = make;
        installed.Made.reset();
        installed.Lines.reset();
    }
}

TextRasterizer& DefaultTextRasterizer() {
    InstalledRasterizer& installed = Installed();
    if (!installed.Made) {
        if (installed.Make == nullptr) {
            throw PlatformError("no text rasteriser: the application was not started");
        }
        // If Make throws, Made stays empty and the next call tries again.
        installed.Made = installed.Make();
        installed.Lines = std::make_unique<TextLineCache>();
    }
    return *installed.Made;
}

void DrawTextLine(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) {
    TextRasterizer& rasterizer = DefaultTextRasterizer();
    // The call above must come first, since it creates Lines.
    Installed().Lines->Draw(rasterizer, target, x, y, font, utf8);
}

} // namespace falvik
