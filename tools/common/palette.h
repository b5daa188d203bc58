// The colours every generated picture of the game is painted with: the
// sprite atlas, the icon and the pictures shipped for a first start. Drawing
// from one list keeps the whole game looking made by one hand. Channels run
// 0..255, as doubles so that mixes and gradients need no casts.
#pragma once

namespace palette {

struct Rgb {
    double r, g, b;
};

// Outlines. Every outline stays dark but clear of the colour key in 16 bits.
inline constexpr Rgb kInk{58, 24, 10};      // round every word, digit and warm piece
inline constexpr Rgb kPlum{78, 30, 52};     // round Pomu and its pink pieces
inline constexpr Rgb kNavy{40, 42, 84};     // round the cool (blue and silver) pieces
// What the partly covered edge pixels of a keyed piece shade into.
inline constexpr Rgb kRimWarm{28, 16, 12};
inline constexpr Rgb kRimCool{24, 22, 48};

// Pomu, the character: a pink pompom with a leaf on top.
inline constexpr Rgb kPomuLight{255, 250, 252};
inline constexpr Rgb kPomu{255, 206, 222};
inline constexpr Rgb kPomuDeep{232, 140, 172};
inline constexpr Rgb kPomuEye{44, 18, 30};
inline constexpr Rgb kCheek{255, 120, 150};
inline constexpr Rgb kMouth{150, 30, 60};
inline constexpr Rgb kMouthLine{90, 30, 50};
inline constexpr Rgb kSole{250, 150, 180};
inline constexpr Rgb kLeafInk{30, 70, 24};
inline constexpr Rgb kLeafLight{190, 250, 120};
inline constexpr Rgb kLeaf{70, 170, 60};
inline constexpr Rgb kWingInk{40, 60, 110};
inline constexpr Rgb kWing{226, 244, 255};

// The lettering's candy fill, top to bottom.
inline constexpr Rgb kCream{255, 246, 150};
inline constexpr Rgb kYellow{255, 214, 60};
inline constexpr Rgb kOrange{255, 160, 28};
inline constexpr Rgb kDeepOrange{238, 108, 22};

// Sparkles and stars.
inline constexpr Rgb kStar{255, 236, 90};
inline constexpr Rgb kStarInk{90, 50, 0};

// Skies and ground, for backgrounds and the shipped pictures.
inline constexpr Rgb kSkyBlue{90, 170, 255};
inline constexpr Rgb kSkyPink{255, 170, 200};
inline constexpr Rgb kSkyPeach{255, 210, 140};
inline constexpr Rgb kSun{255, 236, 120};
inline constexpr Rgb kGrass{92, 190, 96};
inline constexpr Rgb kSoil{70, 40, 30};
inline constexpr Rgb kNight{22, 20, 40};

// Accents: the balls, jewels and capsules of the chrome.
inline constexpr Rgb kRed{236, 48, 58};
inline constexpr Rgb kGold{240, 180, 50};
inline constexpr Rgb kGreen{60, 200, 80};
inline constexpr Rgb kMint{70, 230, 200};
inline constexpr Rgb kSilver{200, 206, 218};
inline constexpr Rgb kWhite{255, 255, 255};

// The chrome: frames, rails and boxes of soft pearl, lit from the top left.
inline constexpr Rgb kPearlLight{255, 252, 250};
inline constexpr Rgb kPearl{228, 218, 234};
inline constexpr Rgb kPearlDark{150, 132, 166};

}  // namespace palette
