#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "help_authors.h"
#include "support/frame_reader.h"
#include "support/game_process.h"
#include "support/run_command.h"
#include "support/temporary_directory.h"
#include "support/x_session.h"

// After the harness: Xlib's macros would clash with the test framework's names.
#include <X11/Xutil.h>

namespace falvik::package {
namespace {

using namespace support;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool IsInstalled(const std::string& package) {
    const auto query = RunCommand({"dpkg-query", "-W", "-f=${db:Status-Status}", package});
    return query.ExitStatus == 0 && query.Output == "installed";
}

// apt as a player uses it, waiting for any other apt run on the machine.
CommandResult Apt(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q",
                                     "-o",  "DPkg::Lock::Timeout=300"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv);
}

// The package installed by apt for as long as this lives, so that a test
// that fails half-way still leaves the machine without it.
class InstalledPackage {
public:
    explicit InstalledPackage(const fs::path& deb)
        : Install_(Apt({"install", "--no-install-recommends", deb.string()})) {}
    ~InstalledPackage() {
        if (IsInstalled("falvik"))
            Remove();
    }
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

    const CommandResult& Install() const { return Install_; }
    CommandResult Remove() const { return Apt({"purge", "falvik"}); }

private:
    CommandResult Install_;
};

// The Debian package made by CPack from this build, in a fresh directory.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto cpack =
            RunCommand({CPACK_COMMAND, "--config", FALVIK_BUILD_DIR "/CPackConfig.cmake", "-B",
                        Directory.Path()});
        ASSERT_EQ(cpack.ExitStatus, 0) << cpack.Output;
        for (const auto& entry : fs::directory_iterator(Directory.Path()))
            if (entry.path().extension() == ".deb")
                Deb = entry.path();
        ASSERT_FALSE(Deb.empty()) << cpack.Output;
    }

    std::string Field(const std::string& name) const {
        std::string value = RunCommand({"dpkg-deb", "--field", Deb, name}).Output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    TemporaryDirectory Directory;
    fs::path Deb;
};

TEST_F(PackageTest, ControlFieldsNameTheGameItsMakersAndWhatItNeeds) {
    EXPECT_EQ(Field("Package"), "falvik");
    EXPECT_EQ(Field("Version"), FALVIK_VERSION);
    EXPECT_EQ(Field("Section"), "games");
    EXPECT_EQ(Field("Maintainer"), AuthorsFromHelp());
    const auto description = Lines(Field("Description"));
    ASSERT_GE(description.size(), 2u) << "a summary and a longer text";
    for (const auto& line : description)
        EXPECT_LE(line.size(), 80u) << line;

    std::set<std::string> depends;
    std::istringstream list(Field("Depends"));
    for (std::string item; std::getline(list, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        depends.insert(item.substr(0, item.find(' ')));
    }
    // The libraries the binary links, and the face that stands in for "Arial".
    for (const char* package : {"libsdl2-2.0-0", "libfontconfig1", "libfreetype6", "libstdc++6",
                                "libc6", "fonts-liberation"})
        EXPECT_TRUE(depends.count(package)) << package << " missing from " << Field("Depends");
}

// Debian's own checker finds no error but the one that stays until the
// project has an address to give as its maintainer's (and, for the same
// reason, the changelog is the project's own rather than in Debian's format,
// whose every entry ends with that address).
TEST_F(PackageTest, LintianFindsNoErrorButTheMaintainersMissingAddress) {
    const auto lintian = RunCommand({"lintian", Deb});
    std::set<std::string> errors;
    std::set<std::string> warnings;
    const std::regex tag("^([EW]): falvik: ([a-z0-9-]+)");
    for (const auto& line : Lines(lintian.Output)) {
        std::smatch match;
        if (std::regex_search(line, match, tag))
            (match[1] == "E" ? errors : warnings).insert(match[2]);
    }
    EXPECT_EQ(errors, std::set<std::string>{"malformed-contact"}) << lintian.Output;
    for (const auto& warning : warnings)
        EXPECT_EQ(warning, "syntax-error-in-debian-changelog") << lintian.Output;
}

// The tests' hooks (a pad made for them, a probe of the heap) are read from
// FALVIK_TEST_* variables by code loaded only into the games they start.
TEST_F(PackageTest, ItsGameReadsNoTestHook) {
    const auto strings = RunCommand(
        {"sh", "-c", "dpkg-deb --fsys-tarfile \"$0\" | tar -xO ./usr/games/falvik | strings -a",
         Deb});
    ASSERT_EQ(strings.ExitStatus, 0) << strings.Output;
    ASSERT_NE(strings.Output.find("Falvik"), std::string::npos) << "not the game's binary";
    EXPECT_EQ(strings.Output.find("FALVIK_TEST"), std::string::npos)
        << "it reads a test's variable";
}

TEST_F(PackageTest, AptInstallsItTheInstalledGameShowsItsWindowAndRemovalLeavesNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "installing the package with apt needs root (CI runs as root)";
    if (IsInstalled("falvik"))
        GTEST_SKIP() << "a falvik package is already installed here; this test leaves it alone";

    // What the package holds, and which of those paths the system has already.
    std::vector<fs::path> contents;
    for (const auto& line : Lines(RunCommand({"dpkg-deb", "--contents", Deb}).Output)) {
        fs::path path = line.substr(line.rfind(' ') + 1); // "./usr/games/falvik"
        contents.push_back(fs::path("/") / path.lexically_normal().relative_path());
    }
    std::vector<fs::path> added;
    for (const auto& path : contents)
        if (!fs::exists(path))
            added.push_back(path);
    const auto binary = std::find_if(contents.begin(), contents.end(), [](const fs::path& path) {
        return path == "/usr/games/falvik";
    });
    ASSERT_NE(binary, contents.end()) << "no /usr/games/falvik in the package";
    const auto entry = std::find_if(contents.begin(), contents.end(), [](const fs::path& path) {
        return path.extension() == ".desktop";
    });
    ASSERT_NE(entry, contents.end()) << "no desktop entry in the package";

    {
        const InstalledPackage package(Deb);
        ASSERT_EQ(package.Install().ExitStatus, 0) << package.Install().Output;
        ASSERT_TRUE(IsInstalled("falvik"));

        support::XSession x;
        support::GameProcess game(*binary, x.DisplayName());
        const auto window = support::FindWindow(x, game.Pid(), "Falvik");
        ASSERT_TRUE(window.has_value()) << "the installed game showed no window";
        // The desktop tells the game's windows by their class, named as its entry.
        XClassHint hint{};
        ASSERT_NE(XGetClassHint(x.Dpy(), *window, &hint), 0);
        EXPECT_EQ(std::string(hint.res_class), entry->stem().string());
        XFree(hint.res_name);
        XFree(hint.res_class);
        x.Focus(*window);
        TBitmap shot;
        EXPECT_TRUE(support::WaitFor(
            [&] {
                x.Screenshot(x.WindowGeometry(*window), shot);
                return support::FrameReader(shot).PreviewHasFigure();
            },
            5s))
            << "the installed game drew no frame";
        x.Key(XK_Escape);
        EXPECT_EQ(game.WaitForExit(5s), std::optional<int>(0));

        const auto removal = package.Remove();
        ASSERT_EQ(removal.ExitStatus, 0) << removal.Output;
    }
    EXPECT_FALSE(IsInstalled("falvik"));
    for (const auto& path : added)
        EXPECT_FALSE(fs::exists(path)) << path << " is left after the removal";
}

} // namespace
} // namespace falvik::package
