// A fixture for picture-loading tests: a scratch folder of its own per
// test, a 32-bit display to load onto and a quiet trace to read.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/image.h"

namespace testing_support {

// Gives each test a folder to put picture files in, loads them onto one display and lets the test
// search the messages left in the trace. SetUp prepares the folder and the display's device before
// the test body runs, and TearDown deletes the folder. GoogleTest builds a new fixture object per
// test, so display and trace are not carried over.
class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; the test name
        // separates tests within one.
        dir_ = std::filesystem::temp_directory_path() /
               ("pomuru_pictures_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        display_.DisplayDevice = std::make_unique<gfx::Device>();
        display_.DisplayDevice->format = platform::PixelFormat::Xrgb8888;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    gfx::SurfacePtr Load(const std::string& path) {
        return gfx::LoadImageToSurface(display_, path, platform::MemoryPlacement::Video, trace_);
    }

    // Matches part of a line, in any line gathered so far; nothing here empties the trace between
    // two loads.
    bool Traced(const std::string& words) const {
        return std::any_of(trace_.lines.begin(), trace_.lines.end(),
                           [&](const std::string& l) { return l.find(words) != std::string::npos; });
    }

    std::filesystem::path dir_;
    gfx::Display display_;
    shared::Trace trace_{.lines = {}, .echo = false};
};

}  // namespace testing_support
