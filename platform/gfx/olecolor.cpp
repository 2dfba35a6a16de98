/*
 * Maps OLE colour values to QColor and back. oleColor and isValidOleColor share systemColor, which
 * checks a system-colour value and picks its row from a static table of 31 entries built on first
 * use. Each defined row carries a classic RGB value and, for most, a palette role. oleColor
 * prefers the live application palette and falls back to the fixed value when the row has no role
 * or no QGuiApplication exists.
 */
#include "platform/gfx/olecolor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace lx::gfx {

namespace {

struct SystemColor
{
    // False for index 25, the one index left unfilled below, so systemColor rejects it.
    bool defined = false;
    QRgb fixed = 0;                                     // the classic value, without a palette
    std::optional<QPalette::ColorRole> role;            // the palette role, when one matches
    QPalette::ColorGroup group = QPalette::Active;
};

constexpr int SystemColorCount = 31;

const std::array<SystemColor, SystemColorCount> &systemColors()
{
    using P = QPalette;
    static const std::array<SystemColor, SystemColorCount> table = [] {
        std::array<SystemColor, SystemColorCount> t{};
        auto def = [&t](int index, QRgb fixed, std::optional<P::ColorRole> role,
                        P::ColorGroup group = P::Active) {
            t[std::size_t(index)] = SystemColor{true, fixed, role, group};
        };
        def(ScrollBarColor, qRgb(212, 208, 200), P::Midlight);
        // Rows with no role give their fixed value even when an application palette exists.
        def(DesktopColor, qRgb(58, 110, 165), std::nullopt);
        def(ActiveTitleBarColor, qRgb(10, 36, 106), P::Highlight);
        def(InactiveTitleBarColor, qRgb(128, 128, 128), P::Dark);
        def(MenuBarColor, qRgb(212, 208, 200), P::Window);
        def(WindowBackgroundColor, qRgb(255, 255, 255), P::Base);
        def(WindowFrameColor, qRgb(0, 0, 0), P::Shadow);
        def(MenuTextColor, qRgb(0, 0, 0), P::WindowText);
        def(WindowTextColor, qRgb(0, 0, 0), P::Text);
        def(TitleBarTextColor, qRgb(255, 255, 255), P::HighlightedText);
        def(ActiveBorderColor, qRgb(212, 208, 200), P::Window);
        def(InactiveBorderColor, qRgb(212, 208, 200), P::Window);
        def(ApplicationWorkspaceColor, qRgb(128, 128, 128), P::Dark);
        def(HighlightColor, qRgb(10, 36, 106), P::Highlight);
        def(HighlightTextColor, qRgb(255, 255, 255), P::HighlightedText);
        def(ButtonFaceColor, qRgb(212, 208, 200), P::Button);
        def(ButtonShadowColor, qRgb(128, 128, 128), P::Dark);
        // Gray text reads the Disabled group of the Text role; every other row reads the Active
        // group.
        def(GrayTextColor, qRgb(128, 128, 128), P::Text, P::Disabled);
        def(ButtonTextColor, qRgb(0, 0, 0), P::ButtonText);
        def(InactiveCaptionTextColor, qRgb(212, 208, 200), std::nullopt);
        def(ButtonHighlightColor, qRgb(255, 255, 255), P::Light);
        def(DarkShadow3DColor, qRgb(64, 64, 64), P::Shadow);
        def(Light3DColor, qRgb(212, 208, 200), P::Midlight);
        def(InfoTextColor, qRgb(0, 0, 0), P::ToolTipText);
        def(InfoBackgroundColor, qRgb(255, 255, 225), P::ToolTipBase);
        def(HotLightColor, qRgb(0, 0, 128), P::Link);
        def(GradientActiveTitleColor, qRgb(166, 202, 240), std::nullopt);
        def(GradientInactiveTitleColor, qRgb(192, 192, 192), std::nullopt);
        def(MenuHighlightColor, qRgb(10, 36, 106), P::Highlight);
        def(MenuBarFaceColor, qRgb(212, 208, 200), P::Window);
        return t;
    }();
    return table;
}

const SystemColor *systemColor(quint32 color)
{
    // Bits 8 to 30 must be clear, since the caller has already tested the top bit. 0x80000018
    // gives index 24, while 0x80000118 is rejected.
    if ((color & 0x7FFFFF00u) != 0)
        return nullptr;
    const quint32 index = color & 0xFFu;
    if (index >= SystemColorCount)
        return nullptr;
    const SystemColor &s = systemColors()[index];
    return s.defined ? &s : nullptr;
}

} // namespace

QColor oleColor(quint32 color)
{
    if (color & SystemColorFlag) {
        const SystemColor *s = systemColor(color);
        if (!s)
            return {};
        // The palette is read only when a QGuiApplication runs; under a plain QCoreApplication, or
        // with no application, the fixed value is used.
        if (s->role && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QColor c = QGuiApplication::palette().color(s->group, *s->role);
            // Forces full opacity, since a palette colour may carry alpha and an OLE colour has
            // none.
            c.setAlpha(255);
            return c;
        }
        return QColor::fromRgb(s->fixed);
    }
    const quint32 high = color >> 24;
    // High byte 0x02 is accepted but its palette-relative meaning is ignored, so 0x020000FF gives
    // the same red as 0x000000FF.
    if (high != 0x00 && high != 0x02)
        return {};
    // Red is the low byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool isValidOleColor(quint32 color)
{
    if (color & SystemColorFlag)
        return systemColor(color) != nullptr;
    const quint32 high = color >> 24;
    return high == 0x00 || high == 0x02;
}

quint32 toOle(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QRgb c = color.rgb();
    // The result always has high byte 0, so a system colour never comes back out. The 0 returned
    // for an invalid colour equals black.
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace lx::gfx
