#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace falvik::support {

// A fresh directory under /tmp, removed with everything in it at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string name = "/tmp/falvik-package-XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary directory");
        // Readable by all, so that apt's unprivileged downloader can read a
        // package placed here.
        chmod(name.c_str(), 0755);
        Path_ = name;
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(Path_); }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return Path_; }

private:
    std::filesystem::path Path_;
};

} // namespace falvik::support
