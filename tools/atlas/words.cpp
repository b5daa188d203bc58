// Lettering pieces: the menu and button words, COMPLETE, on/off and digits.
#include "lettering.h"
#include "pieces.h"

namespace atlas {

namespace {

// The name word, followed by a star that keeps its fourth cell busy.
const std::vector<std::string> kNameWord{"ぽ", "む", "る", "★"};

// The kana of サウンド and エフェクト, for two and three to a cell.
const PenGlyph kSa{"M 0 .34 L 1 .3 M .26 .04 L .26 .58 M .74 .02 L .74 .5 Q .72 .86 .28 .98", 10.6};
const PenGlyph kU{"M .52 0 L .52 .16 M .06 .26 L .06 .5 M .06 .26 L .94 .26 Q .92 .78 .3 .98", 9.0};
const PenGlyph kN{"M .08 .12 L .42 .3 M .06 .96 Q .64 .86 .96 .2", 9.0};
const PenGlyph kDo{"M .22 .02 L .22 .98 M .3 .38 L .72 .58 M .66 .02 L .74 .16 M .9 0 L .98 .13", 10.6};
const PenGlyph kE{"M .08 .1 L .92 .1 M .5 .1 L .5 .9 M 0 .9 L 1 .9", 6.6};
const PenGlyph kFu{"M .04 .1 L .96 .1 Q .92 .72 .14 .98", 6.8};
const PenGlyph kSmallE{"M .1 .08 L .9 .08 M .5 .08 L .5 .88 M 0 .88 L 1 .88", 4.2, 0.62};
const PenGlyph kKu{"M .44 .02 Q .3 .3 .04 .48 M .34 .2 L .94 .2 Q .9 .72 .2 .98", 9.6};
const PenGlyph kTo{"M .28 .02 L .28 .98 M .34 .36 L .96 .6", 8.4};

}  // namespace

void DrawWords(cairo_t* cr) {
    const LetterStyle candy = CandyStyle();
    // Kana that share a cell are drawn with a pen for their narrow boxes:
    // a thinner rim than their neighbours, so the strokes stay open.
    LetterStyle narrow = candy;
    narrow.body = 0.0;
    narrow.outline = 1.25;
    constexpr double kPen = 1.6;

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
    // Let's! is set smaller than its neighbours, so it keeps clear of the
    // edges of its two cells.
    LetterStyle lets = latin;
    lets.size = 18;
    lets.body = 0.6;
    lets.outline = 1.5;
    DrawCells(cr, 288, 0, {"Let", "'s!"}, lets, 32, 32, 1.0, true);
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
    DrawPenCell(cr, {512, 416, 32, 32}, {kSa, kU}, narrow, kPen, 4.4, 1);
    DrawPenCell(cr, {544, 416, 32, 32}, {kN, kDo}, narrow, kPen, 4.4, -1);
    DrawCells(cr, 576, 416, {"S", "E"}, latin);
    DrawCells(cr, 224, 448, {"全", "削", "除"}, candy);
    DrawCells(cr, 320, 448, {"切", "替"}, candy);
    DrawPenCell(cr, {384, 448, 32, 32}, {kE, kFu, kSmallE}, narrow, kPen, 4.0, 1);
    DrawPenCell(cr, {416, 448, 32, 32}, {kKu, kTo}, narrow, kPen, 4.4, -1);
    DrawCells(cr, 448, 448, {"も", "う", "、", "無", "理"}, candy);
}

void DrawDigits(cairo_t* cr) {
    const LetterStyle digits = DigitStyle();
    for (int d = 0; d < 10; ++d)
        DrawCells(cr, 192 + 32 * d, 96, {std::string(1, static_cast<char>('0' + d))}, digits, 32, 64);
}

}  // namespace atlas
