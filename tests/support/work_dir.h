// A fresh working directory for a test that reads or writes the game's data
// files (file/...), entered for the test's lifetime. With assets, Sound/ and
// MIDI/ of the source tree are linked in, so clips and songs load.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

// Moves the whole process into a new temporary folder, so that relative paths such as file/...
// land there, and moves it back on destruction. The current directory is shared by the process, so
// guards alive together must end in reverse order. The free functions read and write whole files
// and build a bitmap in memory for such tests.
class WorkDir {
public:
    explicit WorkDir(bool withFileFolder = true, bool withAssets = false) : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-work-XXXXXX").string();
        // mkdtemp overwrites the six X's in place. If it fails, path_ stays empty and entering it
        // throws.
        if (mkdtemp(pattern.data())) path_ = pattern;
        std::filesystem::current_path(path_);
        // Relative names from here on depend on the directory change above.
        if (withFileFolder) std::filesystem::create_directory("file");
        if (withAssets) {
            std::filesystem::create_directory_symlink(POMURU_SOURCE_DIR "/assets/Sound", "Sound");
            std::filesystem::create_directory_symlink(POMURU_SOURCE_DIR "/assets/MIDI", "MIDI");
        }
    }
    ~WorkDir() {
        // Taking an error code keeps these calls from throwing out of the destructor; a missing
        // file/ folder is simply passed over.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        // A test may have taken rights away from file/, and without them its entries could not be
        // deleted.
        std::filesystem::permissions(path_ / "file", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // Linked asset folders lose only their links; remove_all does not follow them into the
        // source tree.
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for output empties an existing file first, so nothing of longer old contents remains.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit bitmap file of one colour.
inline std::vector<uint8_t> FlatBmp(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    // Rounds up to a multiple of four: width 2 gives 6 bytes of colour and a stride of 8.
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t pixels = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> b;
    const auto u16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    // Fields are appended without offsets, so their order is the header layout and the zeros must
    // stay.
    u32(54 + pixels);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(pixels);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Bitmap rows run bottom-up, but with one colour all rows are alike and the order does not
    // matter.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.push_back(blue);
            b.push_back(green);
            b.push_back(red);
        }
        for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
    }
    return b;
}

}  // namespace testing_support
