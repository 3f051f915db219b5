#pragma once

#include <memory>

#include "platform/freetype/freetype_text.h"

namespace falvik {

// The Linux desktop's text: FreeType with the font files fontconfig finds by
// family and style, so a family that is absent ("Arial") is served by the
// metric-compatible face the system's aliases name (Liberation Sans). Raises
// PlatformError when the font configuration cannot be loaded.
std::unique_ptr<FreeTypeTextRasterizer> MakeFontconfigTextRasterizer();

// Starts loading the system's font configuration on a thread of its own; the
// first rasteriser made waits for it. The application starts it first thing,
// so that the load (most of the fonts' start, some tens of milliseconds spent
// parsing configuration files) runs while SDL opens the display and the window.
void StartLoadingFontConfiguration();

// The same, as the application installs it (see InstallTextRasterizer).
std::unique_ptr<TextRasterizer> MakeFreeTypeTextRasterizer();

} // namespace falvik
