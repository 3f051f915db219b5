/*
 * Finds font files through fontconfig for FreeTypeTextRasterizer, which calls FindFontFile when it
 * first needs a family and style. Each lookup builds a pattern, applies the configuration's
 * substitutions and takes the file and face index of the best match.
 */
#include "platform/backends/freetype/fontconfig_fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/base/platform_error.h"

namespace falvik {
namespace {

// The caller owns both the query pattern and the match, so each is destroyed on every way out.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPointer = std::unique_ptr<FcPattern, PatternDeleter>;

// Asks fontconfig for the file that best serves the family and style; the
// system's aliases map a family that is absent to a metric-compatible one.
// Empty when fontconfig offers no file at all.
std::optional<FontSource> FindFontFile(const std::string& name, TFontStyles style) {
    const PatternPointer pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        (style & fsBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        (style & fsItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made already; the aliases take effect in
    // this first one.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const PatternPointer match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    FontSource source;
    // The path belongs to match, so it is copied before match is destroyed.
    source.File = reinterpret_cast<const char*>(path);
    // If the match has no index, Index keeps its default of 0.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &source.Index);
    return source;
}

} // namespace

std::unique_ptr<FreeTypeTextRasterizer> MakeFontconfigTextRasterizer() {
    if (!FcInit())
        throw PlatformError("the system's font configuration cannot be loaded");
    return std::make_unique<FreeTypeTextRasterizer>(&FindFontFile,
                                                    "(is fonts-liberation installed?)");
}

std::unique_ptr<TextRasterizer> MakeFreeTypeTextRasterizer() {
    return MakeFontconfigTextRasterizer();
}

} // namespace falvik
