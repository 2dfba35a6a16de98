// Twips and pixels for the common controls: 1440 twips per inch at the screen's logical DPI
// (15 twips per pixel at 96 DPI). Widths of columns are kept in twips and shown in pixels.
#pragma once

namespace lx::widgets {

// Logical DPI of the primary screen; 96 when there is none.
[[nodiscard]] double logicalDpi();
[[nodiscard]] int twipsToPixels(int twips);
[[nodiscard]] int pixelsToTwips(int pixels);

// Key errors of the common controls' collections.
inline constexpr int ErrKeyNotUnique = 35602;  // "Key is not unique in collection"
inline constexpr int ErrInvalidKey = 35603;    // a pure number or an empty text as a key
inline constexpr int ErrElementNotFound = 35601;

} // namespace lx::widgets
