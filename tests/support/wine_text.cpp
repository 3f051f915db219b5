/*
 * Measures and draws text by running an external command and blending the coverage it prints.
 * Measure and Draw both go through Drawn, which runs the command for a text it has not met, parses
 * the reply and keeps it in Texts_. The colour is not part of the key, because it is applied only
 * when the coverage is blended.
 */
#include "support/wine_text.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "platform/draw/text_blend.h"
#include "support/run_command.h"

namespace falvik::support {
namespace {

struct DrawnText {
    TextExtent Extent;
    int Left = 0; // the coverage's corner from the text's origin
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

// Two digits for each byte carry any text through the command line unchanged: "Hi" becomes "4869".
// The bytes are taken as unsigned, or one above 7f would be sign-extended and print as more than
// two digits.
std::string Hex(std::string_view bytes) {
    std::string hex;
    char digits[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

class WineTextRasterizer final : public TextRasterizer {
public:
    explicit WineTextRasterizer(std::string command) : Command_(std::move(command)) {}

    TextExtent Measure(const TFont& font, std::string_view utf8) override {
        return Drawn(font, utf8).Extent;
    }

    void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) override {
        const DrawnText& text = Drawn(font, utf8);
        BlendCoverage(target, x + text.Left, y + text.Top, text.Coverage.data(), text.Width,
                      text.Height, font.Color);
    }

private:
    using Key = std::tuple<std::string, TFontStyles, int, std::string>;

    // The reference stays good while further texts are added, as a std::map does not move its
    // elements.
    const DrawnText& Drawn(const TFont& font, std::string_view utf8) {
        const Key key{font.Name, font.Style, font.Size, std::string(utf8)};
        if (const auto found = Texts_.find(key); found != Texts_.end())
            return found->second;
        const CommandResult result = RunCommand({Command_, font.Name, std::to_string(font.Style),
                                                 std::to_string(font.Size), Hex(utf8)});
        // Wine's standard output may end its lines with carriage returns.
        const std::size_t start = result.Output.find("coverage");
        if (result.ExitStatus != 0 || start == std::string::npos)
            throw std::runtime_error("the Windows build's text could not be drawn: " +
                                     result.Output);
        // Skips the 8 letters of "coverage" and all before it, such as messages from stderr, which
        // RunCommand mixes in.
        std::istringstream in(result.Output.substr(start + 8));
        DrawnText text;
        in >> text.Extent.Width >> text.Extent.Height >> text.Left >> text.Top >> text.Width >>
            text.Height;
        std::string row;
        // Each row is one word of hex pairs, so "00ff80" gives 0, 255 and 128; reading by words
        // also drops the carriage returns.
        for (int r = 0; r < text.Height && in >> row; ++r)
            for (std::size_t i = 0; i + 1 < row.size(); i += 2)
                text.Coverage.push_back(
                    static_cast<std::uint8_t>(std::stoi(row.substr(i, 2), nullptr, 16)));
        if (!in || text.Coverage.size() != static_cast<std::size_t>(text.Width) * text.Height)
            throw std::runtime_error("the Windows build's text came back cut short: " +
                                     result.Output.substr(0, 200));
        return Texts_.emplace(key, std::move(text)).first->second;
    }

    std::string Command_;
    std::map<Key, DrawnText> Texts_;
};

} // namespace

std::unique_ptr<TextRasterizer> MakeWineTextRasterizer(std::string command) {
    return std::make_unique<WineTextRasterizer>(std::move(command));
}

} // namespace falvik::support
