// Lettering pieces: the menu and button words, COMPLETE, on/off and digits.
#include "lettering.h"
#include "pieces.h"

namespace atlas {

namespace {

// The name word, followed by a star that keeps its fourth cell busy.
const std::vector<std::string> kNameWord{"ぽ", "む", "る", "★"};

}  // namespace

void DrawWords(cairo_t* cr) {
    const LetterStyle candy = CandyStyle();
    // Two or three kana to a cell, at the full height of their neighbours:
    // condensed sideways only, with a slimmer rim so the strokes stay open.
    LetterStyle narrow = candy;
    narrow.size = 27.5;
    narrow.body = 0.85;
    narrow.outline = 1.6;
    narrow.splitGlyphs = true;
    narrow.glyphGap = 2.5;

    LetterStyle latin = candy;  // Latin words among the Japanese ones
    latin.family = "Comic Neue";
    latin.weight = 700;
    latin.size = 29;
    latin.body = 0.7;
    latin.outline = 1.8;
    latin.reference = "E";

    // Row 0: title logo and the main menu words.
    DrawCells(cr, 0, 0, kNameWord, candy);
    DrawCells(cr, 128, 0, {"パ", "ネ", "ル", "！", "！"}, candy);
    DrawCells(cr, 288, 0, {"Let", "'s!"}, latin, 32, 32, 1.0, true);
    DrawCells(cr, 352, 0, {"パ", "ネ", "ル"}, candy);
    DrawCells(cr, 448, 0, {"の"}, candy);
    DrawCells(cr, 480, 0, {"過", "去"}, candy);
    DrawCells(cr, 544, 0, {"掟"}, candy);
    DrawCells(cr, 576, 0, {"登", "録"}, candy);

    // Row 32.
    DrawCells(cr, 384, 32, {"終", "る"}, candy);
    DrawCells(cr, 448, 32, {"戻", "る"}, candy);
    DrawCells(cr, 512, 32, kNameWord, candy);

    // Row 64.
    DrawCells(cr, 256, 64, {"C", "O", "M", "P", "L", "E", "T", "E"}, MetalStyle());
    DrawCells(cr, 512, 64, {"ス", "タ", "ー", "ト"}, candy);

    // Score pages and the random pick.
    DrawCells(cr, 32, 192, {"次", "へ"}, candy);
    DrawCells(cr, 96, 192, {"前", "へ"}, candy);
    DrawCells(cr, 96, 256, {"ら", "ん", "だ", "む"}, candy);

    // Bottom rows: play-scene buttons and options.
    DrawCells(cr, 224, 416, {"リ", "タ", "イ", "ヤ"}, candy);
    DrawCells(cr, 352, 416, {"F", "P", "S"}, latin);
    DrawPlate(cr, {448, 416, 32, 32}, "on", true);
    DrawPlate(cr, {480, 416, 32, 32}, "off", false);
    DrawCells(cr, 512, 416, {"サウ", "ンド"}, narrow, 32, 32, 1.0, true);
    DrawCells(cr, 576, 416, {"S", "E"}, latin);
    DrawCells(cr, 224, 448, {"全", "削", "除"}, candy);
    DrawCells(cr, 320, 448, {"切", "替"}, candy);
    DrawCell(cr, {384, 448, 32, 32}, "エフェ", narrow, 1.0, 1);
    DrawCell(cr, {416, 448, 32, 32}, "クト", narrow, 1.0, -1);
    DrawCells(cr, 448, 448, {"も", "う", "、", "無", "理"}, candy);
}

void DrawDigits(cairo_t* cr) {
    const LetterStyle digits = DigitStyle();
    for (int d = 0; d < 10; ++d)
        DrawCells(cr, 192 + 32 * d, 96, {std::string(1, static_cast<char>('0' + d))}, digits, 32, 64);
}

}  // namespace atlas
