#pragma once

#include "app/theme/providedsingleton.h"

#include <QColor>
#include <QList>
#include <QQmlEngine>
#include <memory>

// The colour tokens of the window as QML sees them ("Store.page", "Store.accent"…): one
// property per token of the core's table, resolved for the effective appearance. Switching
// the appearance changes them all at once, and every binding that reads them repaints.
class StorePalette : public QObject, public ProvidedSingleton<StorePalette>
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Store)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY colorsChanged FINAL)
    // The dark appearance's tokens whatever the window's: for what the design draws dark always.
    Q_PROPERTY(StorePalette *darkTokens READ darkTokens CONSTANT FINAL)
#define TESSEL_TOKEN(name) Q_PROPERTY(QColor name READ name NOTIFY colorsChanged FINAL)
    TESSEL_TOKEN(page)
    TESSEL_TOKEN(panel)
    TESSEL_TOKEN(panelEdge)
    TESSEL_TOKEN(line)
    TESSEL_TOKEN(ink)
    TESSEL_TOKEN(dim)
    TESSEL_TOKEN(faint)
    TESSEL_TOKEN(control)
    TESSEL_TOKEN(controlHover)
    TESSEL_TOKEN(well)
    TESSEL_TOKEN(badgeFill)
    TESSEL_TOKEN(accent)
    TESSEL_TOKEN(accentSoft)
    TESSEL_TOKEN(warning)
    TESSEL_TOKEN(accentTop)
    TESSEL_TOKEN(onAccent)
    TESSEL_TOKEN(bannerInk)
    TESSEL_TOKEN(bannerGlow)
    TESSEL_TOKEN(shadowColor)
    TESSEL_TOKEN(artInk)
    TESSEL_TOKEN(scrim)
#undef TESSEL_TOKEN

public:
    // No default: QML would construct its own palette instead of taking the provided one.
    explicit StorePalette(QObject *parent);

    bool isDark() const
    {
        return m_dark;
    }
    void setDark(bool dark);
    StorePalette *darkTokens() const
    {
        return m_darkTokens.get();
    }

    // A token by the core table's name; invalid for a name the table does not have.
    QColor token(const QString &name) const;

#define TESSEL_TOKEN(name)                                                                                             \
    QColor name() const                                                                                                \
    {                                                                                                                  \
        return token(QStringLiteral(#name));                                                                           \
    }
    TESSEL_TOKEN(page)
    TESSEL_TOKEN(panel)
    TESSEL_TOKEN(panelEdge)
    TESSEL_TOKEN(line)
    TESSEL_TOKEN(ink)
    TESSEL_TOKEN(dim)
    TESSEL_TOKEN(faint)
    TESSEL_TOKEN(control)
    TESSEL_TOKEN(controlHover)
    TESSEL_TOKEN(well)
    TESSEL_TOKEN(badgeFill)
    TESSEL_TOKEN(accent)
    TESSEL_TOKEN(accentSoft)
    TESSEL_TOKEN(warning)
    TESSEL_TOKEN(accentTop)
    TESSEL_TOKEN(onAccent)
    TESSEL_TOKEN(bannerInk)
    TESSEL_TOKEN(bannerGlow)
    TESSEL_TOKEN(shadowColor)
    TESSEL_TOKEN(artInk)
    TESSEL_TOKEN(scrim)
#undef TESSEL_TOKEN

Q_SIGNALS:
    void colorsChanged();

private:
    StorePalette(bool dark, QObject *parent);

    bool m_dark = false;
    std::unique_ptr<StorePalette> m_darkTokens;
};
