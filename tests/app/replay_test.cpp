/*
 * Checks both halves of the replay tool: ParseReplayScript turns text into a script or fails with
 * an exact message, and RunReplay plays that script through the game and returns 0 when the run
 * ends well. The parser tests look only at the script's fields and the error text. The running
 * tests play a short script inside a ScratchDir and then look at what it left behind: shots as PNG
 * files, the records in file/PathList.ini or, for the stick, the game's state handed to a
 * callback. The ScratchDir is made first because the relative paths used afterwards, in the test
 * and in the script, are resolved inside it.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>

#include "app/replay.h"
#include "game/game.h"
#include "files/drop_fixtures.h"
#include "support/scratch_dir.h"

namespace {

TEST(ReplayScript, ParsesEveryCommand) {
    const std::string text =
        "# a comment\n"
        "seed 42\n"
        "0 move 10 20\n"
        "100 down\n"
        "150 up\n"
        "200 click 320 240\n"
        "300 wheel -2\n"
        "400 key F1\n"
        "500 drop \"/tmp/a b.jpg\" /tmp/c.bmp\n"
        "600 answer ok\n"
        "600 answer cancel\n"
        "700 shot title\n"
        "800 activate 0\n"
        "900 close\n"
        "910 key Shift+plus\n"
        "920 pad leftshoulder\n"
        "930 stick -32768 32767\n"
        "until 1000\n";
    app::ReplayScript s;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript(text, s, error)) << error;
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.until, 1000u);
    // The comment, seed and until lines make no command, so the indices below count timed lines
    // from 0: wheel is 4, drop 6, shot 9 and stick 14.
    ASSERT_EQ(s.commands.size(), 15u);
    // Quotes hold a path with a space together and are dropped from the result; outside them a
    // space starts the next path.
    EXPECT_EQ(s.commands[6].paths, (std::vector<std::string>{"/tmp/a b.jpg", "/tmp/c.bmp"}));
    // A wheel line has no position, so x carries its step count, sign included.
    EXPECT_EQ(s.commands[4].x, -2);
    EXPECT_EQ(s.commands[9].text, "title");
    EXPECT_EQ(s.commands[12].text, "Shift+plus");
    EXPECT_EQ(s.commands[13].kind, app::ReplayCommand::Kind::Pad);
    EXPECT_EQ(s.commands[13].text, "leftshoulder");
    EXPECT_EQ(s.commands[14].kind, app::ReplayCommand::Kind::Stick);
    // Both ends of the stick's range are accepted; a value past them, such as 40000, is refused in
    // the next test.
    EXPECT_EQ(s.commands[14].x, -32768);
    EXPECT_EQ(s.commands[14].y, 32767);
}

TEST(ReplayScript, RejectsBadLinesWithNumberAndReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 move 1\n", "line 1: move takes x and y"},
        {"0 move 1 2\n\n5 jump\n", "line 3: unknown command 'jump'"},
        {"10 down\n5 up\n", "line 2: time goes backwards"},
        {"0 down\nseed 3\n", "line 2: seed must come before the timed lines"},
        {"abc down\n", "line 1: expected a time in milliseconds, seed or until, got 'abc'"},
        {"0 shot ../x\n", "line 1: shot takes one file name without folders"},
        {"0 answer maybe\n", "line 1: answer takes ok or cancel"},
        {"0 drop \"unclosed\n", "line 1: unclosed quote"},
        {"0 wheel 0\n", "line 1: wheel takes a non-zero step count"},
        {"until 260\n# nothing but comments may follow\n2000 shot late\n", "line 3: until must be the last line"},
        {"until 10\nuntil 20\n", "line 2: until must be the last line"},
        {"0 key Return\n5 key return\n",
         "line 2: key takes one key name as the desktop names it (Return, space, Left, Shift+Right, R...)"},
        {"0 key Ctrl+\n", "line 1: key takes one key name as the desktop names it (Return, space, Left, Shift+Right, R...)"},
        {"0 pad z\n", "line 1: pad takes one button (a, b, x, y, start, back, leftshoulder, rightshoulder, dpup...)"},
        {"0 pad\n", "line 1: pad takes one button (a, b, x, y, start, back, leftshoulder, rightshoulder, dpup...)"},
        {"0 stick 40000 0\n", "line 1: stick takes the left stick's x and y, -32768..32767"},
        {"0 stick 5\n", "line 1: stick takes the left stick's x and y, -32768..32767"},
    };
    for (const auto& c : cases) {
        // A fresh script for each case, so that a seed, until or last time from the case before
        // cannot decide this one.
        app::ReplayScript s;
        std::string error;
        EXPECT_FALSE(app::ParseReplayScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ReplayScript, DialogMenuAndPopupLines) {
    const std::string text =
        "dialog ok fullscreen emulation -effects +fps -sound -music\n"
        "0 menu タイトル\n"
        "10 menu 40013\n"
        "20 rclick 100 200 セレクト画面\n"
        "30 rclick 5 6\n";
    app::ReplayScript s;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript(text, s, error)) << error;
    // The dialog line fills a part of the script of its own and adds no command, which is why only
    // four commands are counted below.
    EXPECT_TRUE(s.dialog.given);
    EXPECT_EQ(s.dialog.button, 1005);
    // The marks keep the order of the words on the line, not of their numbers: -sound gives 1011
    // before -music gives 1010. A bare word or a plus stores true, a minus false.
    const std::vector<std::pair<int32_t, bool>> marks = {{1000, true}, {1004, true}, {1008, false},
                                                         {1009, true}, {1011, false}, {1010, false}};
    EXPECT_EQ(s.dialog.marks, marks);
    ASSERT_EQ(s.commands.size(), 4u);
    // A menu line names its item by title or by number, and both end as the same kind of number:
    // the title in the first line becomes 40003, while 40013 stands for itself.
    EXPECT_EQ(s.commands[0].command, 40003);
    EXPECT_EQ(s.commands[1].command, 40013);
    EXPECT_EQ(s.commands[2].command, 40005);
    EXPECT_EQ(s.commands[2].x, 100);
    // An rclick without an item stores 0, so 0 has to stay free of meaning as a menu item.
    EXPECT_EQ(s.commands[3].command, 0);

    // A number is looked up as a title is: 99999 is refused because no item has it. The dialog
    // line is held to one per script and to a place before the first timed line.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"dialog\n", "line 1: dialog takes ok, exit or close, then the settings"},
        {"dialog maybe\n", "line 1: dialog takes ok, exit or close first, got 'maybe'"},
        {"dialog ok +window\n", "line 1: unknown dialog setting '+window' (fullscreen, window, default, emulation, "
                                "+/-effects, +/-fps, +/-sound, +/-music)"},
        {"0 move 1 1\ndialog ok\n", "line 2: dialog must come before the timed lines"},
        {"dialog ok\ndialog exit\n", "line 2: only one dialog line"},
        {"0 menu 表示\n", "line 1: no menu item '表示'"},
        {"0 rclick 1 2 99999\n", "line 1: no menu item '99999'"},
    };
    // The error string is shared by all the cases, so each failing parse has to replace the old
    // message, not add to it.
    for (const auto& c : bad) {
        app::ReplayScript b;
        EXPECT_FALSE(app::ParseReplayScript(c.text, b, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Replay, ExitInTheStartupDialogEndsAtOnceWithZero) {
    testing_support::ScratchDir game{testing_support::ScratchDir::kSound};  // the game's files go to a folder of its own
    app::ReplayScript s;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript("dialog exit\n0 shot never\n", s, error));
    // This folder is only named, not created. The shot at time 0 would be the first thing to write
    // there, so a missing never.png shows that the timed lines were not reached.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomuru-replay-exit-never-written";
    EXPECT_EQ(app::RunReplay(s, dir.string(), error), 0) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

TEST(Replay, WritesTheShotAsPng) {
    testing_support::ScratchDir game{testing_support::ScratchDir::kSound};
    // Its own folder: other test runs may be writing shots at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-replay-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in the buffer it is given, so it needs
    // the writable data() and the path may be taken from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    app::ReplayScript s;
    std::string error;
    // The end at 600 lies after the shot at 500, and the name "first" becomes first.png.
    ASSERT_TRUE(app::ParseReplayScript("seed 1\n0 move 320 240\n500 shot first\nuntil 600\n", s, error));
    EXPECT_EQ(app::RunReplay(s, dir.string(), error), 0) << error;
    const auto png = dir / "first.png";
    ASSERT_TRUE(std::filesystem::exists(png));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer, so the status
    // is checked before the size means anything.
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 640);
    EXPECT_EQ(cairo_image_surface_get_height(image), 480);
    cairo_surface_destroy(image);
    std::filesystem::remove_all(dir);
}

// A drop line reaches the game as a desktop drop does: relative paths and
// URIs alike become one text/uri-list, decoded the desktop's way, and what
// is not a local file is left out.
TEST(Replay, DropLinesGoThroughTheDesktopsDecoding) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    drop_fixtures::Touch("my pics/a b.jpg");
    drop_fixtures::Touch("other/c.bmp");
    const std::string other = dir.Path("other");
    app::ReplayScript s;
    std::string error;
    // Ctrl+L opens the picture list before the first drop, since drops are taken only there. The
    // drop at 200 holds nothing local and must neither add a record nor make the run fail.
    ASSERT_TRUE(app::ParseReplayScript("dialog ok -effects\n0 key Ctrl+L\n100 drop \"my pics/a b.jpg\" "
                                       "http://example.org/x.jpg file://" + other +
                                           "\n200 drop ftp://example.org/y.jpg\nuntil 400\n",
                                       s, error))
        << error;
    EXPECT_EQ(app::RunReplay(s, dir.Path("shots"), error), 0) << error;
    EXPECT_EQ(drop_fixtures::Records("file/PathList.ini"),
              (std::vector<std::string>{dir.Path("my pics/a b.jpg"), other + "/c.bmp"}));
}

// The tool hands a drop over only while the window takes drops, as the
// desktop does: in the picture list, not before it nor once a menu command
// has left it.
TEST(Replay, ADropReachesTheGameOnlyWhileThePictureListTakesIt) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    for (const char* name : {"title.jpg", "list.jpg", "setup.jpg"}) drop_fixtures::Touch(name);
    app::ReplayScript s;
    std::string error;
    // Each file is named after the moment it is dropped: at 0 before the list, at 200 between the
    // two keys, at 400 after Ctrl+P has left it. A refused drop is no error, so the run still
    // returns 0.
    ASSERT_TRUE(app::ParseReplayScript("dialog ok -effects\n"
                                       "0 drop title.jpg\n"
                                       "100 key Ctrl+L\n"
                                       "200 drop list.jpg\n"
                                       "300 key Ctrl+P\n"
                                       "400 drop setup.jpg\n"
                                       "until 500\n",
                                       s, error))
        << error;
    EXPECT_EQ(app::RunReplay(s, dir.Path("shots"), error), 0) << error;
    EXPECT_EQ(drop_fixtures::Records("file/PathList.ini"), std::vector<std::string>{dir.Path("list.jpg")});
}

// A choose line answers the next chooser the player opens, through the same
// path as the desktop's answer: paths from here made absolute, only what
// that kind of chooser can hand back, and a cancel that leaves no trace.
TEST(Replay, ChooseLinesAnswerTheChooserThePlayerOpens) {
    app::ReplayScript bad;
    std::string error;
    EXPECT_FALSE(app::ParseReplayScript("0 choose\n", bad, error));
    EXPECT_EQ(error, "line 1: choose takes one or more paths, or cancel");

    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    std::filesystem::create_directory("my pics");
    // A plain blue picture, so that the shot at 600 can show by colour alone that it became the
    // background.
    drop_fixtures::WriteJpeg(dir.Path("my pics/a b.jpg"), 64, 48, 0, 0, 255);
    drop_fixtures::Touch("album/c.bmp");
    drop_fixtures::Touch("album/deeper/d.jpg");
    const std::string text =
        "dialog ok -effects\n"
        "0 choose cancel\n"
        "100 key Ctrl+R\n"
        "200 shot cancelled\n"
        // A folder cannot be picked in the file chooser.
        "300 choose album\n"
        "300 menu 画像の登録…\n"
        "400 choose \"my pics/a b.jpg\" album/c.bmp\n"
        "500 menu 画像の登録…\n"
        "600 shot chosen\n"
        // Nor a file in the folder chooser: the folder after it is taken.
        "700 choose album/c.bmp ./album/deeper/\n"
        "700 key Ctrl+D\n"
        "until 800\n";
    app::ReplayScript s;
    // Where a choose line and the key or menu line that opens the chooser share a time, choose
    // comes first: the answer must be waiting when the chooser opens.
    ASSERT_TRUE(app::ParseReplayScript(text, s, error)) << error;
    // The shots go into the scratch folder itself, hence chosen.png at its top.
    ASSERT_EQ(app::RunReplay(s, dir.Path("."), error), 0) << error;
    // Three records from four choosers: the cancel adds nothing, nor does the folder given to the
    // file chooser. album/c.bmp comes from the answer at 400 only, and "./album/deeper/" is
    // recorded without its dot.
    EXPECT_EQ(drop_fixtures::Records("file/PathList.ini"),
              (std::vector<std::string>{dir.Path("my pics/a b.jpg"), dir.Path("album/c.bmp"),
                                        dir.Path("album/deeper/d.jpg")}));
    cairo_surface_t* chosen = cairo_image_surface_create_from_png(dir.Path("chosen.png").c_str());
    ASSERT_EQ(cairo_surface_status(chosen), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(chosen);
    // The stride counts bytes, so row 300 is found on the byte pointer before the cast to 32-bit
    // pixels, in which blue is the lowest byte and red is bits 16 to 23.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(chosen) +
                                                        300 * cairo_image_surface_get_stride(chosen));
    // JPEG does not keep colours exactly, so blue and red are held to bounds, not to 255 and 0.
    EXPECT_GT(row[620] & 0xFF, 200u) << "the first chosen picture is the list's background";
    EXPECT_LT((row[620] >> 16) & 0xFF, 40u);
    cairo_surface_destroy(chosen);
}

}  // namespace

// A stick line holds the left stick until the next: held past its dead zone
// it steps the set-up's across count at once, after 400 ms and then every
// 120 ms, and within the dead zone it does nothing.
TEST(Replay, StickLinesHoldTheLeftStickUntilTheNext) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    app::ReplayScript s;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript("dialog ok -effects\n"
                                       "500 key Return\n700 key Down\n800 key Return\n"
                                       "1500 stick 20000 -3000\n2500 stick 0 0\n"
                                       "2600 stick 8000 -8000\nuntil 3500\n",
                                       s, error))
        << error;
    // Stays -1 if the set-up scene is never reached, which fails the last check instead of passing
    // by chance.
    int across = -1;
    // The callback overwrites the count each time it sees the set-up scene, so the last value seen
    // there remains. The low four bits hold the across count less 3: 0x06 reads as 9.
    EXPECT_EQ(app::RunReplay(s, dir.Path("shots"), error,
                             [&](const game::Game& game, uint32_t) {
                                 if (game.shell.CurrentScene == shared::SceneId::GameSelect)
                                     across = (game.play.gameSelect.PieceCounts & 0x0F) + 3;
                             }),
              0)
        << error;
    // The press and the repeats at 400, 520, 640, 760 and 880 ms.
    EXPECT_EQ(across, 3 + 6);
}
