// Whole rounds played by the replay tool without a mouse: title, main menu,
// set-up (4 across, 5 down, the next frame style), the puzzle solved by
// arrows alone, one press per panel moved, the clear screen and back to the
// set-up; once with key lines only and once with pad lines only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay.h"
#include "game/game.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "support/scratch_dir.h"
#include "support/picture_files.h"

namespace {

using shared::SceneId;

// The lines of one way of playing: keys or pad buttons.
struct Controls {
    const char* line;  // "key" or "pad"
    const char *confirm, *down, *right, *downMore, *style;
    const char *left, *up, *rightArrow, *downArrow;  // the arrows in play
};
constexpr Controls kKeys{"key", "Return", "Down", "Right", "Shift+Right", "Tab", "Left", "Up", "Right", "Down"};
constexpr Controls kPad{"pad", "a", "dpdown", "dpright", "rightshoulder", "x", "dpleft", "dpup", "dpright", "dpdown"};

// The way to the puzzle: every line a player's key or button, spaced
// widely enough for the scene changes of the default settings.
std::string ToThePuzzle(const Controls& c) {
    std::string s = "seed 11\n";
    auto at = [&](int ms, const char* what) {
        s += std::to_string(ms) + " " + c.line + " " + what + "\n";
    };
    at(3000, c.confirm);   // the title
    at(7000, c.down);      // the main menu: its first item
    at(7500, c.confirm);
    at(12000, c.right);    // 4 across
    at(12500, c.downMore); // 4 down
    at(13000, c.downMore); // 5 down
    at(13500, c.style);
    at(14000, c.confirm);  // start
    return s;
}

// What a run showed: the board when play began and when, every scene
// entered, the panels moved during play and how the run ended.
struct Seen {
    bool playing = false;
    uint32_t playFrom = 0;
    puzzle::Board board;
    std::vector<SceneId> scenes;
    int moved = 0;
    shared::Point blank{-1, -1};
    uint8_t styleBefore = 0xFF, style = 0xFF, pieceCountsAfter = 0xFF;
    int rows = 0, columns = 0;
};

Seen Run(const std::string& text) {
    app::ReplayScript script;
    std::string error;
    EXPECT_TRUE(app::ParseReplayScript(text, script, error)) << error;
    Seen seen;
    const int status = app::RunReplay(script, ".", error, [&](const game::Game& game, uint32_t elapsed) {
        if (seen.scenes.empty() || seen.scenes.back() != game.scenes.EnteredScene)
            seen.scenes.push_back(game.scenes.EnteredScene);
        if (game.scenes.EnteredScene != SceneId::GameMain) {
            if (game.scenes.EnteredScene == SceneId::GameSelect && seen.styleBefore == 0xFF)
                seen.styleBefore = game.play.FrameStyle;
            seen.pieceCountsAfter = game.play.gameSelect.PieceCounts;
            return;
        }
        const puzzle::Board& b = game.play.board;
        if (!seen.playing && game.play.main.GameState == 0x00) {
            seen.playing = true;
            seen.playFrom = elapsed;
            seen.board = b;
            seen.rows = b.rows;
            seen.columns = b.columns;
            seen.style = game.play.FrameStyle;
        }
        const shared::Point blank{b.blankColumn, b.blankRow};
        if (seen.playing && blank != seen.blank && seen.blank.x >= 0) {
            seen.moved += std::abs(blank.x - seen.blank.x) + std::abs(blank.y - seen.blank.y);
        }
        if (seen.playing) seen.blank = blank;
    });
    EXPECT_EQ(status, 0) << error;
    return seen;
}

// The arrows that solve the board, one per panel moved: the solver's moves
// worked out on a copy, each run of n panels as n presses.
std::vector<const char*> SolvingArrows(puzzle::Board board, const Controls& c) {
    std::vector<const char*> arrows;
    puzzle::Solver planner;
    for (int tries = 0; !puzzle::IsSolved(board) && tries < 20000; ++tries) {
        shared::Point p;
        if (puzzle::SolverStep(planner, board, p) != 0x40) break;
        if (shared::PointInRect(p, board.BlankRect)) continue;
        const int32_t column = board.blankColumn, row = board.blankRow;
        puzzle::SlideAtPoint(board, p);
        // The empty cell moves against the arrow: Left brings the panel on
        // its right, so the empty cell goes right.
        const int32_t dx = board.blankColumn - column, dy = board.blankRow - row;
        const char* arrow = dx > 0 ? c.left : dx < 0 ? c.rightArrow : dy > 0 ? c.up : c.downArrow;
        for (int32_t n = std::abs(dx) + std::abs(dy); n > 0; --n) arrows.push_back(arrow);
    }
    EXPECT_TRUE(puzzle::IsSolved(board));
    return arrows;
}

void PlayAWholeRound(const Controls& c) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    std::filesystem::create_directory("file");
    const std::string picture = dir.Path("夕焼け.bmp");
    testing_support::WriteBmp(picture, 640, 480, [](int x, int y) {
        return testing_support::Colour{static_cast<uint8_t>(x * 255 / 639), static_cast<uint8_t>(y * 255 / 479), 30};
    });
    testing_support::WritePathList({picture});

    // A first run to the start of play shows the board the player sees.
    const Seen first = Run(ToThePuzzle(c) + "until 60000\n");
    ASSERT_TRUE(first.playing) << "the puzzle began";
    EXPECT_EQ(first.columns, 4);
    EXPECT_EQ(first.rows, 5);
    ASSERT_FALSE(puzzle::IsSolved(first.board));

    // The same run again, now with the arrows that solve it, the clear
    // screen's confirmation and a look at the set-up again.
    const std::vector<const char*> arrows = SolvingArrows(first.board, c);
    std::string script = ToThePuzzle(c);
    uint32_t t = first.playFrom + 200;
    for (const char* arrow : arrows) {
        script += std::to_string(t) + " " + c.line + " " + arrow + "\n";
        t += 150;
    }
    script += std::to_string(t + 7000) + " " + c.line + " " + c.confirm + "\n";
    script += "until " + std::to_string(t + 12000) + "\n";
    const Seen round = Run(script);

    EXPECT_EQ(round.playFrom, first.playFrom) << "the same game up to the first arrow";
    EXPECT_EQ(round.moved, static_cast<int>(arrows.size())) << "one panel moved for each press";
    const std::vector<SceneId> expected = {SceneId::Start, SceneId::Select, SceneId::GameSelect, SceneId::GameMain,
                                           SceneId::GameClear, SceneId::GameSelect};
    std::vector<SceneId> entered;
    for (SceneId s : round.scenes) {
        if (s != SceneId::Quit) entered.push_back(s);
    }
    EXPECT_EQ(entered, expected);
    ASSERT_NE(round.styleBefore, 0xFF);
    EXPECT_EQ(round.style, (round.styleBefore + 1) & 3) << "the next frame style";
    EXPECT_EQ(round.pieceCountsAfter, 0x00) << "the set-up again, its counts back at 3 by 3";

    // The clear wrote the record of a 4 across, 5 down board under the
    // picture's name.
    const std::string scores = testing_support::ReadString("file/score.ini");
    ASSERT_EQ(scores.size(), 25480u);
    const size_t record = 130 * (14 * (4 - 3) + (5 - 3));
    EXPECT_NE(static_cast<uint8_t>(scores[record]) | static_cast<uint8_t>(scores[record + 1]) << 8, 0);
    EXPECT_EQ(std::string(scores.c_str() + record + 2), "夕焼け.bmp");
}

TEST(RoundWithoutAMouse, ByKeyLinesAlone) { PlayAWholeRound(kKeys); }

TEST(RoundWithoutAMouse, ByPadLinesAlone) { PlayAWholeRound(kPad); }

}  // namespace
