/*
 * Installs the built game into a temporary root and checks the resulting files there. Each test
 * gets its own installation from the fixture, then reads files directly or runs the desktop,
 * metainfo, manual page or decompression tools on them. Names, version, authors and pictures are
 * compared with the values the project itself defines, so that the packaged files cannot drift
 * from the game.
 */
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "help_authors.h"
#include "support/run_command.h"
#include "support/temporary_directory.h"
#include "window/game_icon.h"

namespace falvik::package {
namespace {

using namespace support;

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up in the caller's
// comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text of the first element <tag ...>text</tag>, or empty.
std::string ElementText(const std::string& xml, const std::string& tag) {
    // The optional group needs whitespace after the tag name, so searching for "id" does not match
    // a longer name that starts with it. The text may not contain "<", so an element with children
    // is passed over. The tag goes into the pattern unescaped and must hold no special characters.
    std::smatch match;
    return std::regex_search(xml, match,
                             std::regex("<" + tag + "(\\s[^>]*)?>([^<]*)</" + tag + ">"))
               ? match[2].str()
               : std::string();
}

// The files as `cmake --install` places them for a system under /usr, in a
// fresh directory standing for the system's root.
class InstalledFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DESTDIR is put in front of the /usr prefix, so the files land in Root/usr and the real
        // system is left alone.
        const auto install = RunCommand({"env", "DESTDIR=" + Root.Path().string(), CMAKE_COMMAND,
                                         "--install", FALVIK_BUILD_DIR, "--prefix", "/usr"});
        // A fatal failure in SetUp keeps the test body from running on an incomplete installation.
        ASSERT_EQ(install.ExitStatus, 0) << install.Output;
    }

    fs::path Share() const { return Root.Path() / "usr/share"; }
    fs::path DesktopEntry() const { return Share() / "applications/falvik.desktop"; }

    // The one metainfo file the game installs.
    fs::path Metainfo() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Share() / "metainfo"))
            found.push_back(entry.path());
        // None or several files give an empty path, which callers check before using the result.
        return found.size() == 1 ? found[0] : fs::path();
    }

    TemporaryDirectory Root;
};

TEST_F(InstalledFilesTest, DesktopEntryAndMetainfoPassTheDesktopsValidators) {
    const auto desktop = RunCommand({"desktop-file-validate", DesktopEntry()});
    EXPECT_EQ(desktop.ExitStatus, 0) << desktop.Output;
    // The validator can print hints and still exit with 0, so the output must be empty as well.
    EXPECT_EQ(desktop.Output, "") << "hints or warnings";

    ASSERT_FALSE(Metainfo().empty()) << "not exactly one metainfo file";
    // Without network access the result does not depend on whether linked pages can be reached.
    const auto metainfo = RunCommand({"appstreamcli", "validate", "--no-net", Metainfo()});
    EXPECT_EQ(metainfo.ExitStatus, 0) << metainfo.Output;
}

TEST_F(InstalledFilesTest, DesktopEntryStartsTheInstalledBinaryWithItsIcon) {
    std::istringstream entry(ReadFile(DesktopEntry()));
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(entry, line);) {
        // Lines without "=", such as group headers and blanks, are skipped. Only the first "="
        // splits, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(keys["Name"], "Falvik");
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_FALSE(keys["Comment[ru]"].empty());
    EXPECT_EQ(keys["Categories"], "Game;BlocksGame;");

    // No arguments: the game starts with none. A game's program is in /usr/games.
    const fs::path binary = Root.Path() / "usr/games" / keys["Exec"];
    struct stat info {};
    // Exec is used whole as a file name, so a command with arguments would name no existing file
    // and fail here.
    ASSERT_EQ(stat(binary.c_str(), &info), 0) << binary << " is not installed";
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH)) << binary;

    for (const char* size : {"16x16", "32x32", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(Share() / "icons/hicolor" / size / "apps" /
                                        (keys["Icon"] + ".png")))
            << keys["Icon"] << " at " << size;
}

TEST_F(InstalledFilesTest, MetainfoNamesTheProjectsVersionAuthorsAndDesktopEntry) {
    ASSERT_FALSE(Metainfo().empty()) << "not exactly one metainfo file";
    const std::string xml = ReadFile(Metainfo());
    // The file must be named after the component's id, with ".metainfo.xml" added.
    EXPECT_EQ(Metainfo().filename(), ElementText(xml, "id") + ".metainfo.xml");
    EXPECT_NE(xml.find("<release version=\"" FALVIK_VERSION "\""), std::string::npos) << xml;
    EXPECT_EQ(ElementText(xml, "developer_name"), AuthorsFromHelp());
    EXPECT_EQ(ElementText(xml, "launchable"), DesktopEntry().filename());
}

// What a compressed file installed under the root holds.
std::string Uncompressed(const fs::path& path) {
    const auto zcat = RunCommand({"zcat", path.string()});
    // EXPECT is used because a fatal ASSERT cannot be placed in a function that returns a value.
    EXPECT_EQ(zcat.ExitStatus, 0) << path << ": " << zcat.Output;
    return zcat.Output;
}

TEST_F(InstalledFilesTest, TheManualPageIsSectionSixOfThisVersionAndFormatsWithoutWarnings) {
    const fs::path page = Share() / "man/man6/falvik.6.gz";
    const std::string source = Uncompressed(page);
    // The match has to begin at the first newline, which means that .TH stands on the second line
    // of the page.
    EXPECT_EQ(
        source.find("\n.TH FALVIK 6 \"" FALVIK_RELEASE_DATE "\" \"falvik " FALVIK_VERSION "\""),
        source.find('\n'))
        << source;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "OPTIONS", "ENVIRONMENT",
                                "FILES", "\"EXIT STATUS\""})
        EXPECT_NE(source.find(std::string("\n.SH ") + section + "\n"), std::string::npos)
            << section;

    // As man shows it on a terminal, with groff's warnings (on stderr) in the output.
    const auto shown = RunCommand({"env", "MANWIDTH=80", "LC_ALL=C.UTF-8", "man", "--warnings",
                                   "-E", "UTF-8", "-l", page.string()});
    EXPECT_EQ(shown.ExitStatus, 0) << shown.Output;
    // Formatting warnings need not change the exit status, so the text is searched for them too.
    EXPECT_EQ(shown.Output.find("warning"), std::string::npos) << shown.Output;
    EXPECT_NE(shown.Output.find("falvik - a falling-block puzzle game"), std::string::npos)
        << shown.Output;
    // This matches only plain ASCII hyphens, as a user would type or copy the option, not
    // typographic ones.
    EXPECT_NE(shown.Output.find("--version"), std::string::npos) << shown.Output;
}

TEST_F(InstalledFilesTest, TheChangelogsTopVersionIsTheProjectsAndTheCopyrightIsMachineReadable) {
    const fs::path doc = Share() / "doc/falvik";
    const std::string changelog = Uncompressed(doc / "changelog.gz");
    EXPECT_EQ(changelog, ReadFile(FALVIK_SOURCE_DIR "/CHANGELOG.md"));
    std::smatch top;
    // Takes the first second-level heading and captures up to a space or line end: "## 1.2 -
    // notes" gives "1.2". The heading needs a newline before it, so it cannot be the first line of
    // the changelog.
    ASSERT_TRUE(std::regex_search(changelog, top, std::regex("\n## ([^ \n]+)")))
        << "no version heading in CHANGELOG.md";
    EXPECT_EQ(top[1].str(), FALVIK_VERSION) << "CHANGELOG.md's newest version is not project()'s";

    // Debian's machine-readable format: its header, one paragraph for all
    // files, and the licence's text, each line indented, blank ones as " .".
    const std::string copyright = ReadFile(doc / "copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\nUpstream-Name: Falvik\n",
                              0),
              0u)
        << copyright;
    EXPECT_NE(copyright.find("\n\nFiles: *\nCopyright: 2026 the Falvik developers\n"
                             "License: Expat\n\nLicense: Expat\n Permission is hereby granted"),
              std::string::npos)
        << copyright;
    std::string license = ReadFile(FALVIK_SOURCE_DIR "/LICENSE");
    license = license.substr(license.find("Permission"));
    std::string indented;
    std::istringstream lines(license);
    for (std::string line; std::getline(lines, line);)
        indented += line.empty() ? " .\n" : " " + line + "\n";
    // Compares the end of the file with the indented licence. The minimum keeps the subtraction
    // from wrapping around when the file is shorter than the licence.
    EXPECT_EQ(copyright.substr(copyright.size() - std::min(indented.size(), copyright.size())),
              indented);
    EXPECT_FALSE(fs::exists(doc / "LICENSE")) << "the licence is in copyright, once";
}

// Every installed icon is the game's own picture, pixel for pixel.
TEST_F(InstalledFilesTest, IconsAreTheGamesPictureAtEachSize) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path path = Share() / "icons/hicolor" / name / "apps/falvik.png";
        png_image image{};
        // libpng requires the version to be set before the structure is used.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0)
            << path << ": " << image.message;
        image.format = PNG_FORMAT_RGB;
        // PNG_IMAGE_SIZE depends on the format as well as the dimensions, so the buffer is sized
        // after the format is set.
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0)
            << path << ": " << image.message;
        // The dimensions are checked before the pixels, since the index below relies on them; a
        // smaller picture would be read past its end.
        ASSERT_EQ(image.width, static_cast<png_uint_32>(size)) << name;
        ASSERT_EQ(image.height, static_cast<png_uint_32>(size)) << name;

        const auto icon = MakeGameIcon(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Three bytes per pixel in rows without padding: at size 16, pixel (2, 1) starts
                // at byte 3 * (1 * 16 + 2) = 54.
                const png_byte* p = &rgb[3 * (static_cast<std::size_t>(y) * size + x)];
                ASSERT_EQ(ColorFromRgb(p[0], p[1], p[2]), icon->Pixel(x, y))
                    << "pixel " << x << "," << y << " of " << name;
            }
    }
}

} // namespace
} // namespace falvik::package
