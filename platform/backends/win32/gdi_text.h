#pragma once

#include <memory>

#include "platform/draw/text_rasterizer.h"

namespace falvik {

// The text rasteriser of the Windows desktop: the system's font engine (GDI)
// renders each text with grayscale anti-aliasing into a coverage mask, which
// is blended onto the bitmap like any other glyphs. Fonts and rendered texts
// are cached, so a frame that shows the same texts renders none from scratch.
// Raises PlatformError when no drawing context can be made. The application
// installs it (see InstallTextRasterizer).
std::unique_ptr<TextRasterizer> MakeGdiTextRasterizer();

} // namespace falvik
