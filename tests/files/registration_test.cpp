#include "files/registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "files/drop_fixtures.h"
#include "platform/drop_uri.h"
#include "support/bound_socket.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BoundSocket;
using drop_fixtures::Records;
using drop_fixtures::Touch;
using drop_fixtures::WriteJpeg;
using testing_support::ScratchDir;
using shared::SceneId;
using testing_support::HeadlessGame;

std::multiset<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST(FindExtension, LooksAtTheLastFiveCharactersOnly) {
    struct Case {
        const char* path;
        const char* extension;  // null: none
        bool picture;
    } cases[] = {
        {"/p/a.JPG", "JPG", true},       {"/p/x.bmp", "bmp", true},      {"/p/x.Bmp", "Bmp", true},
        {"/p/x.jpgx", "jpgx", false},    {"/p/photo.jpeg", "jpeg", true}, {"/p/z.PNG", "PNG", true},
        {"/p/a.Gif", "Gif", true},       {"/p/a.dib", "dib", true},      {"/p/a.jpe", "jpe", true},
        {"/p/a.JFIF", "JFIF", true},     {"/p/a.bmpx", "bmpx", false},   {"/p/a.svg", "svg", false},
        {"/p/a.tif", "tif", false},      {"/p/a.jp", "jp", false},       {"/p/a.pngs", "pngs", false},
        {"/p/trip.2002", "2002", false}, {"/p/name.", "", false},        {"/p/x.bm", "bm", false},
        {"/p/folder", nullptr, false},   {"/a.b/cdefg", nullptr, false}, {".bmp", "bmp", true},
        {"a.b.jpg", "jpg", true},        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto ext = files::FindExtension(c.path, std::string_view(c.path).size());
        if (c.extension) {
            ASSERT_TRUE(ext) << c.path;
            EXPECT_EQ(*ext, c.extension) << c.path;
        } else {
            EXPECT_FALSE(ext) << c.path;
        }
        EXPECT_EQ(files::IsPictureExtension(ext), c.picture) << c.path;
    }
}

TEST(DropUris, OnlyLocalFilesBecomePaths) {
    const std::vector<std::string> paths = platform::PathsFromUris({
        "file:///tmp/a%20b.jpg",
        "http://example.org/c.jpg",
        "file://elsewhere.example/d.jpg",
        "file://localhost/tmp/e.bmp",
        "not a uri at all",
        "file:///tmp/%E5%86%99%E7%9C%9F.jpg",
        "",
    });
    EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/a b.jpg", "/tmp/e.bmp", "/tmp/写真.jpg"}));
    for (const char* path : {"/tmp/my pics/写真 1.jpg", "/tmp/100%.bmp", "/tmp/#x?.jpg"}) {
        EXPECT_EQ(platform::PathsFromUris({platform::UriFromPath(path)}), std::vector<std::string>{path});
    }
    EXPECT_TRUE(platform::LooksLikeUri("file:///x"));
    EXPECT_TRUE(platform::LooksLikeUri("http://x"));
    EXPECT_FALSE(platform::LooksLikeUri("/tmp/a:b.jpg"));
    EXPECT_FALSE(platform::LooksLikeUri("pics/a.jpg"));
    EXPECT_FALSE(platform::LooksLikeUri("C:/a.jpg"));
}

// A drop reaches the game the way the desktop hands it over: URIs in one
// drop event, handled before the next frame, in the picture list.
struct DropFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.fe.PressKey("Ctrl+L");
        g.Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    }
    void Drop(const std::vector<std::string>& paths) {
        std::vector<std::string> uris;
        for (const std::string& p : paths) uris.push_back(platform::UriFromPath(p));
        g.fe.DropUris(uris);
        g.Frame();
    }
    std::vector<std::string> Registered() const { return Records("file/PathList.ini"); }

    ScratchDir dir{ScratchDir::kSound};
    HeadlessGame g;
    const std::string pics = dir.Path("pics");
};

TEST_F(DropFixture, APictureWithATextFileRegistersThePictureAsTheBackground) {
    ASSERT_FALSE(fs::exists("file")) << "a fresh installation";
    fs::create_directories(pics);
    WriteJpeg(pics + "/a.JPG", 64, 48, 255, 0, 0);
    Touch(pics + "/b.txt");
    Drop({pics + "/a.JPG", pics + "/b.txt"});

    EXPECT_TRUE(fs::is_directory("file")) << "the first drop creates the folder";
    EXPECT_EQ(Registered(), std::vector<std::string>{pics + "/a.JPG"});
    const platform::Surface* bg = g.game.display.SceneSurface.get();
    ASSERT_TRUE(bg);
    const uint32_t plain = bg->PixelAt(400, 240), washed = bg->PixelAt(100, 240);
    EXPECT_GT((plain >> 16) & 0xFF, 200u);
    EXPECT_LT(plain & 0xFF, 40u);
    EXPECT_GT(washed & 0xFF, 100u) << "the blue wash over the list side";
    EXPECT_TRUE(g.fe.AcceptingDrops()) << "dropping is on again after the drop";
    EXPECT_EQ(g.fe.RaiseCount(), 1u);
}

TEST_F(DropFixture, AFolderIsSearchedDepthFirstAndLeavesTheBackground) {
    Touch(pics + "/e/.keep");  // an empty subfolder, but for a hidden non-picture
    fs::create_directories(pics + "/empty");
    Touch(pics + "/x.bmp");
    Touch(pics + "/s/y.jpg");
    Touch(pics + "/s/deeper/w.JPG");
    Touch(pics + "/z.txt");
    Touch(pics + "/trip.2002/t.jpg");
    const platform::Surface* before = g.game.display.SceneSurface.get();
    Drop({pics});

    const std::vector<std::string> got = Registered();
    EXPECT_EQ(AsSet(got), AsSet({pics + "/x.bmp", pics + "/s/y.jpg", pics + "/s/deeper/w.JPG",
                                 pics + "/trip.2002/t.jpg"}));
    // A subfolder's pictures come together, where the subfolder stands.
    const auto inS = [&](const std::string& p) { return p.starts_with(pics + "/s/"); };
    const auto firstS = std::find_if(got.begin(), got.end(), inS);
    ASSERT_NE(firstS, got.end());
    EXPECT_TRUE(std::all_of(firstS, firstS + 2, inS));
    EXPECT_EQ(g.game.display.SceneSurface.get(), before) << "no dropped item was a picture";
}

TEST_F(DropFixture, TheSameFileOrFolderTwiceRegistersTwice) {
    Touch(pics + "/a.jpg");
    Touch(pics + "/sub/b.bmp");
    Drop({pics + "/a.jpg", pics + "/a.jpg"});
    Drop({pics + "/sub"});
    Drop({pics + "/sub"});
    EXPECT_EQ(Registered(), (std::vector<std::string>{pics + "/a.jpg", pics + "/a.jpg", pics + "/sub/b.bmp",
                                                      pics + "/sub/b.bmp"}));
}

TEST_F(DropFixture, BadItemsAreLeftOutAndTheRestIsRegistered) {
    Touch(pics + "/good.jpg");
    // Symbolic-link loops, a dangling link and a pipe named like a picture.
    fs::create_directory_symlink("..", pics + "/up");
    fs::create_directory_symlink(pics, pics + "/self");
    fs::create_symlink(pics + "/nowhere.jpg", pics + "/dangling.jpg");
    fs::create_symlink(pics + "/good.jpg", pics + "/linked.jpg");
    ASSERT_EQ(::mkfifo((pics + "/pipe.jpg").c_str(), 0644), 0);
    // Paths that do not fit a record: one dropped, one found in a folder.
    const std::string longFolder = pics + "/" + std::string(200, 'L');
    Touch(longFolder + "/" + std::string(80, 'f') + ".jpg");
    // A tree deeper than any path a record can hold.
    std::string deep = pics + "/deep";
    for (int i = 0; i < 150; ++i) deep += "/d";
    Touch(deep + "/bottom.jpg");
    Touch(pics + "/deep/d/shallow.jpg");

    g.fe.DropUris({"http://example.org/x.jpg", "file://elsewhere.example/" + pics + "/good.jpg",
                   platform::UriFromPath(pics + "/vanished"), platform::UriFromPath(pics + "/gone.jpg"),
                   platform::UriFromPath(longFolder + "/" + std::string(80, 'f') + ".jpg"),
                   platform::UriFromPath(pics)});
    g.Frame();

    // A link counts for what it leads to: a regular file, or nothing.
    EXPECT_EQ(AsSet(Registered()), AsSet({pics + "/good.jpg", pics + "/linked.jpg", pics + "/deep/d/shallow.jpg"}));
    for (const std::string& r : Registered()) EXPECT_LE(r.size(), 259u);

    // A folder that cannot be read is reported and yields nothing.
    shared::Trace trace;
    trace.echo = false;
    size_t found = 0;
    files::ScanFolder(pics + "/vanished", trace, [&](const std::string&) { ++found; });
    EXPECT_EQ(found, 0u);
    EXPECT_TRUE(shared::TraceContains(trace, "INVALID_HANDLE_VALUE"));
}

TEST_F(DropFixture, AppendsWholeRecordsAfterACutOne) {
    Touch(pics + "/a.jpg");
    Touch(pics + "/b.jpg");
    Drop({pics + "/a.jpg"});
    {
        // A write cut short once left part of a record behind.
        std::ofstream out("file/PathList.ini", std::ios::binary | std::ios::app);
        out << std::string(100, 'Q');
    }
    Drop({pics + "/b.jpg"});
    EXPECT_EQ(fs::file_size("file/PathList.ini"), 520u);
    EXPECT_EQ(Registered(), (std::vector<std::string>{pics + "/a.jpg", pics + "/b.jpg"}));
}

TEST_F(DropFixture, NothingIsRegisteredWhenTheFolderCannotBeMade) {
    Touch("file");  // a plain file where the folder should be
    Touch(pics + "/a.jpg");
    Drop({pics + "/a.jpg"});
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "ディレクトリの作成に失敗しました。"));
    EXPECT_TRUE(g.fe.AcceptingDrops());
}

// Pipes, sockets and devices named like pictures, and links to them, are
// never registered, dropped on their own or found in a dropped folder: a
// registered one would be opened at every start.
TEST_F(DropFixture, SpecialFilesAreNeverRegistered) {
    fs::create_directories(pics + "/special");
    const std::string special = pics + "/special";
    ASSERT_EQ(::mkfifo((special + "/x.bmp").c_str(), 0644), 0);
    fs::create_symlink(special + "/x.bmp", pics + "/pipe-link.bmp");
    fs::create_symlink("/dev/zero", special + "/zero.jpg");
    BoundSocket socket(special + "/socket.jpg");
    ASSERT_TRUE(socket.bound());
    Drop({special + "/x.bmp", pics + "/pipe-link.bmp", special + "/zero.jpg", special + "/socket.jpg"});
    Drop({special});
    Drop({pics});
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(g.Frame(), g.game.shell.CurrentScene) << "the game runs on";
}

// A FIFO in the list's place takes no record, so a drop of a thousand
// pictures (more than a pipe's buffer holds) is refused at once and says
// why; the folder is there, so its creation is not what failed.
TEST_F(DropFixture, AFifoInPlaceOfTheListRefusesTheDropWithItsCause) {
    fs::create_directories("file");
    ASSERT_EQ(::mkfifo("file/PathList.ini", 0644), 0);
    for (int i = 0; i < 1000; ++i) Touch(pics + "/p" + std::to_string(i) + ".jpg");
    Drop({pics});
    EXPECT_TRUE(fs::is_fifo("file/PathList.ini"));
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "RegisterDroppedFiles:パスリストを開けません: not a regular file: "
                                                    "file/PathList.ini is a FIFO"));
    EXPECT_FALSE(shared::TraceContains(g.game.trace, "ディレクトリの作成に失敗しました。"));
    EXPECT_TRUE(g.fe.AcceptingDrops());
}

// A list that cannot be written reports its own cause, not the folder's.
TEST_F(DropFixture, AListThatCannotBeWrittenTracesItsCause) {
    Touch(pics + "/a.jpg");
    fs::create_directories("file/PathList.ini");
    Drop({pics + "/a.jpg"});
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "RegisterDroppedFiles:パスリストを開けません: open "
                                                    "file/PathList.ini: Is a directory (EISDIR)"));
    EXPECT_FALSE(shared::TraceContains(g.game.trace, "ディレクトリの作成に失敗しました。"));

    // Read-only: bound by the mode as user 65534 when run as root.
    fs::remove("file/PathList.ini");
    Touch("file/PathList.ini", "");
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions("file", fs::perms::all);
    fs::permissions("file/PathList.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(pics, fs::perms::all);
    const std::string picture = pics + "/a.jpg";
    const testing_support::ChildReport child = testing_support::RunUnprivileged([&](int out) {
        shared::Trace trace{.lines = {}, .echo = false};
        std::string first;
        const int result = files::RegisterDroppedFiles({picture}, "file/PathList.ini", first, files::kPicturesOnly, trace);
        testing_support::ReportLines(out, trace.lines);
        return result == files::kListNotOpened ? 0 : 1;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_EQ(child.output, "RegisterDroppedFiles:パスリストを開けません: open file/PathList.ini: Permission denied "
                            "(EACCES)\n");
    EXPECT_EQ(fs::file_size("file/PathList.ini"), 0u);
}

}  // namespace
