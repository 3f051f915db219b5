#pragma once

#include <memory>

#include "platform/draw/text_rasterizer.h"

namespace falvik {

// The browser build's text: FreeType with the faces compiled into the
// program, Liberation Sans regular and bold italic (the faces Linux draws for
// "Arial" and "Arial" bold italic), so the pixels are the Linux build's.
std::unique_ptr<TextRasterizer> MakeEmbeddedTextRasterizer();

} // namespace falvik
