// OLE colours (0x00BBGGRR, or a system-colour index with the top bit set) and their resolution to
// Qt colours, in one place for every drawing of the platform and the components.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace lx::gfx {

// The top bit of an OLE colour: the low byte is then a system-colour index.
inline constexpr quint32 SystemColorFlag = 0x80000000u;
// The value that pixel and point reads give for a position outside the picture (the classic -1).
inline constexpr quint32 InvalidColor = 0xFFFFFFFFu;

// System-colour indices that the components use (OR them with SystemColorFlag).
enum SystemColorIndex : int {
    ScrollBarColor = 0,
    DesktopColor = 1,
    ActiveTitleBarColor = 2,
    InactiveTitleBarColor = 3,
    MenuBarColor = 4,
    WindowBackgroundColor = 5,
    WindowFrameColor = 6,
    MenuTextColor = 7,
    WindowTextColor = 8,
    TitleBarTextColor = 9,
    ActiveBorderColor = 10,
    InactiveBorderColor = 11,
    ApplicationWorkspaceColor = 12,
    HighlightColor = 13,
    HighlightTextColor = 14,
    ButtonFaceColor = 15,
    ButtonShadowColor = 16,
    GrayTextColor = 17,
    ButtonTextColor = 18,
    InactiveCaptionTextColor = 19,
    ButtonHighlightColor = 20,
    DarkShadow3DColor = 21,
    Light3DColor = 22,
    InfoTextColor = 23,
    InfoBackgroundColor = 24,
    HotLightColor = 26,
    GradientActiveTitleColor = 27,
    GradientInactiveTitleColor = 28,
    MenuHighlightColor = 29,
    MenuBarFaceColor = 30,
};

// Resolves an OLE colour:
// - 0x00BBGGRR (and 0x02BBGGRR, a palette-relative RGB) is that opaque RGB colour;
// - 0x800000ii is system colour ii: the matching role of the application palette when a
//   QGuiApplication runs (window background 5 is Base, window text 8 is Text, button face 15
//   is Button, button text 18 is ButtonText, info background 24 and info text 23 are the tool
//   tip roles, ...), otherwise the classic fixed value of that colour (white window
//   background, black texts, light-grey button face, pale-yellow info background, ...);
// - anything else (an unknown system index, 25 or above 30, other high bytes) is an invalid
//   QColor.
[[nodiscard]] QColor oleColor(quint32 color);

// Whether oleColor(color) is valid.
[[nodiscard]] bool isValidOleColor(quint32 color);

// The OLE value 0x00BBGGRR of a colour (alpha ignored); 0 for an invalid colour.
[[nodiscard]] quint32 toOle(const QColor &color);

// The OLE value 0x00BBGGRR of red, green and blue bytes (the classic RGB function).
[[nodiscard]] constexpr quint32 rgb(int red, int green, int blue)
{
    return (quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF);
}

} // namespace lx::gfx
