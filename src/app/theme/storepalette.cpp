/*
 * Resolves named colour tokens from the shared theme table for the light or dark appearance. It
 * also holds a second palette, built dark, for what is drawn dark whatever the window's
 * appearance.
 */
#include "app/theme/storepalette.h"

#include "shell/storetheme.h"

namespace {

QColor colorOf(quint32 rgb, double opacity)
{
    // The table holds 0xRRGGBB; OR-ing in 0xFF000000 makes the colour opaque before the token's
    // opacity replaces its alpha.
    QColor color(QRgb(rgb | 0xFF000000u));
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

StorePalette::StorePalette(QObject *parent) : StorePalette(false, parent)
{
    // Made with the private constructor, so the dark palette has no nested one of its own.
    m_darkTokens.reset(new StorePalette(true, nullptr));
}

StorePalette::StorePalette(bool dark, QObject *parent) : QObject(parent), m_dark(dark) {}

void StorePalette::setDark(bool dark)
{
    // Bindings repaint only on a real change.
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT colorsChanged();
}

QColor StorePalette::token(const QString &name) const
{
    for (const StoreTheme::ColorToken &token : StoreTheme::colorTokens()) {
        // Linear scan of the table on every token read; a miss falls through to an invalid QColor.
        if (token.name == name)
            return m_dark ? colorOf(token.dark, token.darkOpacity) : colorOf(token.light, token.lightOpacity);
    }
    return QColor();
}
