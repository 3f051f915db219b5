#pragma once

#include <memory>

#include "platform/backends/freetype/freetype_text.h"

namespace falvik {

// The Linux desktop's text: FreeType with the font files fontconfig finds by
// family and style, so a family that is absent ("Arial") is served by the
// metric-compatible face the system's aliases name (Liberation Sans). Raises
// PlatformError when the font configuration cannot be loaded.
std::unique_ptr<FreeTypeTextRasterizer> MakeFontconfigTextRasterizer();

// The same, as the application installs it (see InstallTextRasterizer).
std::unique_ptr<TextRasterizer> MakeFreeTypeTextRasterizer();

} // namespace falvik
