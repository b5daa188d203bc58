// SCORE: the best clears stored for one level (pieces across) per page,
// fourteen lines for the pieces down, each with the board size, the time in
// swaying digits, up to ten walking figures that rate it and the picture's
// name. Buttons turn the pages, clear the file after a question, and go
// back to the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/files_state.h"

#include "scene/scene_table.h"

namespace game {
struct Game;
}

namespace menus {

// Figures a time earns on a board of `pieces` panels: 11 less the seconds
// per panel, truncated; none for more than ten (an empty record) or less
// than none.
uint8_t ScoreRating(uint16_t clockWord, int pieces);
// The sway phase of each line: the first from the frame clock, each next
// one the previous plus its line number, wrapping past 31.
uint8_t SwayPhase(uint32_t frameMs, int line);
// x of the units digit for a sway phase; tens and hundreds stand 16 and 32
// pixels to its left.
int32_t UnitsDigitX(uint8_t phase);

// The board size of a line, pieces across first: " 3 -  3" to "16 - 16".
std::string ScoreLineLabel(int across, int down);
// The name a line shows: the stored one, or "NO_DATA" for none.
std::string_view ScoreLineName(const files::ScoreStore& score, int line);

// The washed header with the column titles, drawn into the SceneSurface.
void DrawScoreHeader(game::Game& game);

extern const scene::SceneRow kScoreScene;

}  // namespace menus
