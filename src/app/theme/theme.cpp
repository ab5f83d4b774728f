/*
 * Implements the QML Theme singleton's helpers. Most forward to the shared theme core or the icon
 * table. The spring, point, colour and grapheme helpers compute their results here.
 * prepareApplication registers the embedded fonts and selects the control style, so it must run
 * before QML loads any control.
 */
#include "app/theme/theme.h"

#include "app/images/imagebounds.h"
#include "app/theme/icons.h"
#include "shell/storetheme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The embedded fonts, in the theme module's resources.
const QStringList fontFiles{
    QStringLiteral(":/fonts/Inter-Regular.otf"),          QStringLiteral(":/fonts/Inter-Medium.otf"),
    QStringLiteral(":/fonts/Inter-SemiBold.otf"),         QStringLiteral(":/fonts/Inter-Bold.otf"),
    QStringLiteral(":/fonts/NotoSansArabic-Regular.ttf"), QStringLiteral(":/fonts/NotoSansArabic-Bold.ttf"),
    QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
};

// SpringAnimation's step, fixed by Qt.
constexpr double stepSeconds = 0.016;

} // namespace

QString Theme::fontFamily() const
{
    return QStringLiteral("Inter");
}

QString Theme::iconFamily() const
{
    return Icons::family;
}

QString Theme::icon(const QString &symbol) const
{
    return Icons::glyph(symbol);
}

bool Theme::mirrors(const QString &symbol) const
{
    return Icons::mirrors(symbol);
}

double Theme::scale(double windowWidth) const
{
    return StoreTheme::scale(windowWidth);
}

double Theme::titleScale(double scale) const
{
    return StoreTheme::titleScale(scale);
}

QPointF Theme::spring(double response, double dampingFraction) const
{
    // The discrete spring that follows the analytic one of that response and damping.
    const double w0 = 2 * std::numbers::pi / response;
    // The damped frequency; the square root is real only for a damping fraction of at most 1.
    const double wd = w0 * std::sqrt(1 - dampingFraction * dampingFraction);
    // Worked example: with response 0.5 s and fraction 1, w0 is about 12.57 and damping is 1 −
    // e^(−0.402), about 0.331.
    const double damping = 1 - std::exp(-2 * dampingFraction * w0 * stepSeconds);
    // Continuing that example: spring is (2 − 0.331 − 2·e^(−0.201)·cos 0) / 0.016, about (1.669 −
    // 1.636) / 0.016, about 2.07. The result is therefore roughly (2.07, 0.33).
    const double spring =
        (2 - damping - 2 * std::exp(-dampingFraction * w0 * stepSeconds) * std::cos(wd * stepSeconds)) / stepSeconds;
    return {spring, damping};
}

qreal Theme::pt(qreal designPoints) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dpi is assumed. At 96 dpi, 16 design points become 16·72/96 = 12 points,
    // which Qt draws as 16 pixels.
    const qreal dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96;
    return designPoints * 72 / dotsPerInch;
}

QColor Theme::brightness(const QColor &color, double amount) const
{
    // The same amount is added to red, green and blue in the 0..1 range, each clamped, with alpha
    // kept. For example, 0.5 with −0.06 becomes 0.44, and 0.03 with −0.06 stops at 0.
    const auto moved = [amount](float channel) { return std::clamp(channel + float(amount), 0.0f, 1.0f); };
    return QColor::fromRgbF(moved(color.redF()), moved(color.greenF()), moved(color.blueF()), color.alphaF());
}

QColor Theme::alpha(const QColor &color, double opacity) const
{
    QColor changed = color;
    // An opacity outside 0..1 is clamped, so 1.5 gives fully opaque.
    changed.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return changed;
}

qreal Theme::sidebarWidth(qreal scale) const
{
    return StoreTheme::sidebarWidth(scale);
}

int Theme::iconPixels(double points) const
{
    // Scales by the application's device pixel ratio, so 64 points at ratio 2 asks ImageBounds
    // about 128 pixels.
    return ImageBounds::icon(points * qApp->devicePixelRatio());
}

int Theme::gridColumns(qreal width, qreal scale) const
{
    return StoreTheme::cardGrid(width, scale).columns;
}

qreal Theme::gridCellWidth(qreal width, qreal scale) const
{
    return StoreTheme::cardGrid(width, scale).cellWidth;
}

qreal Theme::gridGap(qreal scale) const
{
    return StoreTheme::cardGridGap(scale);
}

QString Theme::initial(const QString &name) const
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // From the start, this finds the end of the first grapheme cluster, so an accented letter or
    // an emoji sequence stays whole. An empty name yields no positive end, hence the empty result.
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? name.left(end) : QString();
}

void Theme::prepareApplication()
{
    for (const QString &file : fontFiles) {
        // A font that fails to register only logs; startup goes on, and text falls back to another
        // family.
        if (QFontDatabase::addApplicationFont(file) < 0)
            qWarning("the embedded font %s could not be loaded", qPrintable(file));
    }
    QQuickStyle::setStyle(QStringLiteral("TesselStore.Style"));
}
