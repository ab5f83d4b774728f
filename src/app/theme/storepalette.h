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
// Every token of the core's table, once: a property each, and its getter below.
// clang-format off: one token a line, as the table lists them
#define TESSEL_TOKENS(X)                                                                                               \
    X(page)                                                                                                            \
    X(panel)                                                                                                           \
    X(panelEdge)                                                                                                       \
    X(line)                                                                                                            \
    X(ink)                                                                                                             \
    X(dim)                                                                                                             \
    X(faint)                                                                                                           \
    X(control)                                                                                                         \
    X(controlHover)                                                                                                    \
    X(well)                                                                                                            \
    X(badgeFill)                                                                                                       \
    X(accent)                                                                                                          \
    X(accentSoft)                                                                                                      \
    X(warning)                                                                                                         \
    X(accentTop)                                                                                                       \
    X(onAccent)                                                                                                        \
    X(bannerInk)                                                                                                       \
    X(bannerGlow)                                                                                                      \
    X(shadowColor)                                                                                                     \
    X(artInk)                                                                                                          \
    X(scrim)
// clang-format on
#define TESSEL_TOKEN(name) Q_PROPERTY(QColor name READ name NOTIFY colorsChanged FINAL)
    TESSEL_TOKENS(TESSEL_TOKEN)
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
    TESSEL_TOKENS(TESSEL_TOKEN)
#undef TESSEL_TOKEN
#undef TESSEL_TOKENS

Q_SIGNALS:
    void colorsChanged();

private:
    StorePalette(bool dark, QObject *parent);

    bool m_dark = false;
    std::unique_ptr<StorePalette> m_darkTokens;
};
