/*
 * Holds the window's colour table and the formulas that grow sizes with the window's width, all
 * derived from one scale factor.
 */
#include "shell/storetheme.h"

#include <algorithm>

namespace StoreTheme {

const QList<ColorToken> &colorTokens()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QList<ColorToken> tokens{
        {QStringLiteral("page"), 0xF6F5F2, 1, 0x0D0C11, 1},
        {QStringLiteral("panel"), 0xFFFFFF, 1, 0x17151D, 1},
        {QStringLiteral("panelEdge"), 0xE3E0DA, 1, 0xFFFFFF, 0.08},
        {QStringLiteral("line"), 0xE9E6E0, 1, 0xFFFFFF, 0.07},
        {QStringLiteral("ink"), 0x16131C, 1, 0xF6F4FA, 1},
        {QStringLiteral("dim"), 0x5E5868, 1, 0xB3ADBD, 1},
        {QStringLiteral("faint"), 0x16131C, 0.36, 0xF6F4FA, 0.38},
        {QStringLiteral("control"), 0xFFFFFF, 1, 0xFFFFFF, 0.06},
        {QStringLiteral("controlHover"), 0xFAF9F6, 1, 0xFFFFFF, 0.1},
        {QStringLiteral("well"), 0xEFEDE8, 1, 0xFFFFFF, 0.06},
        {QStringLiteral("badgeFill"), 0xF1EFEA, 1, 0xFFFFFF, 0.08},
        {QStringLiteral("accent"), 0x6D28D9, 1, 0x9B74F5, 1},
        {QStringLiteral("accentSoft"), 0xF1ECFB, 1, 0x9B74F5, 0.16},
        {QStringLiteral("warning"), 0xD0651A, 1, 0xFB923C, 1},
        {QStringLiteral("accentTop"), 0x6D28D9, 1, 0x9B74F5, 1},
        {QStringLiteral("onAccent"), 0xFFFFFF, 1, 0xFFFFFF, 1},
        {QStringLiteral("bannerInk"), 0x0B0A0E, 1, 0x0B0A0E, 1},
        {QStringLiteral("bannerGlow"), 0x2A1650, 1, 0x2A1650, 1},
        {QStringLiteral("shadowColor"), 0x000000, 0, 0x000000, 0},
        {QStringLiteral("artInk"), 0xFFFFFF, 1, 0xFFFFFF, 1},
        {QStringLiteral("scrim"), 0x000000, 0.78, 0x000000, 0.78},
    };
    return tokens;
}

double scale(double windowWidth)
{
    // Width 1180 gives 940/940 = 1.0, 1368 gives 1128/940 = 1.2 and 1556 gives 1.4; narrower or
    // wider windows are clamped to that range.
    return std::clamp((windowWidth - 240) / 940, 1.0, 1.4);
}

double titleScale(double scale)
{
    // At scale 1.4 titles grow by only 1.24.
    return (scale - 1) * 0.6 + 1;
}

double sidebarWidth(double scale)
{
    return (scale - 1) * 60 + 232;
}

AdaptiveGrid::Layout cardGrid(double width, double scale)
{
    // At scale 1.2 columns range from 297.6 to 504 pt with a 28.8 pt gap, the gap taken from
    // cardGridGap so that both agree.
    return AdaptiveGrid::layout(width, 248 * scale, 420 * scale, cardGridGap(scale));
}

double cardGridGap(double scale)
{
    return 24 * scale;
}

} // namespace StoreTheme
