/*
 * Builds the tray item's icon: the icon theme's symbolic icon when the theme has one, otherwise a
 * set of pixmaps painted in the theme's accent colour at common tray sizes. It also reads the
 * symbolic SVG out of the program's resources.
 */
#include "app/tray/trayicon.h"

#include "shell/storetheme.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace TrayIcon {
namespace {

QColor accent()
{
    // The first token named "accent" wins, and its light value is used whatever the panel's shade.
    // With no such token the drawing falls back to dark magenta.
    for (const StoreTheme::ColorToken &token : StoreTheme::colorTokens()) {
        if (token.name == QLatin1String("accent"))
            return QColor(QRgb(token.light));
    }
    return Qt::darkMagenta;
}

// An 18-unit design: the square inset by 1.5, corners of 4.5, the monogram in heavy mono type.
QPixmap drawn(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in 18-unit coordinates scaled to the pixel size: at 24 pixels the scale is
    // 24/18 ≈ 1.33, so the square runs from 2 to 22.
    painter.scale(size / 18.0, size / 18.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent());
    painter.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 4.5, 4.5);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(10);
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("or"));
    return pixmap;
}

} // namespace

QIcon icon()
{
    QIcon fallback;
    for (const int size : {16, 22, 24, 32, 48, 64})
        fallback.addPixmap(drawn(size));
    // The drawn pixmaps are used only when the theme has no icon of this name.
    return QIcon::fromTheme(symbolicName, fallback);
}

QByteArray symbolicSvg()
{
    QFile file(QStringLiteral(":/tessel-store/tessel-store-symbolic.svg"));
    // A resource that cannot be opened gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace TrayIcon
