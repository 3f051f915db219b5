#include <gtest/gtest.h>

#include "platform/backends/freetype/fontconfig_fonts.h"

namespace falvik {
namespace {

// The canvas of these tests draws its text with FreeType, as the game does,
// whether or not a test starts the application (which installs it too).
class FreeTypeText : public ::testing::Environment {
public:
    void SetUp() override { InstallTextRasterizer(&MakeFreeTypeTextRasterizer); }
};

[[maybe_unused]] ::testing::Environment* const Installed =
    ::testing::AddGlobalTestEnvironment(new FreeTypeText);

} // namespace
} // namespace falvik
