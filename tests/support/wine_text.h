#pragma once

#include <memory>
#include <string>

#include "platform/draw/text_rasterizer.h"

namespace falvik::support {

// Text as the Windows build draws it: its own font engine, run under Wine
// through command (the Windows build's draw_text, see
// tests/platform/win32/draw_text.cpp), so that its frames' text can be read
// pixel for pixel as the Linux build's is. Each text is drawn once. A text
// that cannot be drawn raises std::runtime_error with Wine's words.
std::unique_ptr<TextRasterizer> MakeWineTextRasterizer(std::string command);

} // namespace falvik::support
