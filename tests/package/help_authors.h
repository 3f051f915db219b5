#pragma once

#include <sstream>
#include <string>

#include "window/pelgo_frm.h"

namespace falvik::package {

// The authors as the game's help message names them on its line
// "© <year> <authors>.", read from the help text the game shows.
inline std::string AuthorsFromHelp() {
    std::istringstream lines(HelpText);
    std::string line;
    while (std::getline(lines, line, '\r')) {
        if (line.rfind("© ", 0) == 0 && line.back() == '.') {
            const std::size_t afterYear = line.find(' ', std::string("© ").size());
            return line.substr(afterYear + 1, line.size() - afterYear - 2);
        }
    }
    return {};
}

} // namespace falvik::package
