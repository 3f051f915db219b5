/*
 * Holds the program's one text rasteriser, made by the installed maker when first asked for and
 * reused from then on.
 */
#include "platform/text_rasterizer.h"

#include "platform/platform_error.h"

namespace falvik {
namespace {

struct InstalledRasterizer {
    TextRasterizerMaker Make = nullptr;
    std::unique_ptr<TextRasterizer> Made;
};

InstalledRasterizer& Installed() {
    static InstalledRasterizer installed;
    return installed;
}

} // namespace

void InstallTextRasterizer(TextRasterizerMaker make) {
    InstalledRasterizer& installed = Installed();
    // Installing the same maker again keeps the rasteriser; another maker destroys it, and
    // references handed out earlier dangle.
    if (installed.Make != make) {
        installed.Make = make;
        installed.Made.reset();
    }
}

TextRasterizer& DefaultTextRasterizer() {
    InstalledRasterizer& installed = Installed();
    if (!installed.Made) {
        if (installed.Make == nullptr) {
            throw PlatformError("no text rasteriser: the application was not started");
        }
        // If the maker throws, Made stays empty and the next call tries again.
        installed.Made = installed.Make();
    }
    return *installed.Made;
}

} // namespace falvik
