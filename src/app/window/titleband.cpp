/*
 * Backs the title band that QML draws in a frameless window. It holds a guarded pointer to the
 * window, places the three window buttons, and turns presses, drags, double-clicks and button
 * actions into the window's system move, resize, minimise, zoom and close. Every window action
 * checks the pointer first, so a band whose window is unset or destroyed does nothing. A move
 * starts only between press and release, and only once the pointer has passed the platform's drag
 * distance.
 */
#include "app/window/titleband.h"

#include "platform/userdefaults.h"

#include <QGuiApplication>
#include <QStyleHints>

TitleBand::TitleBand(QObject *parent) : QObject(parent) {}

void TitleBand::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    Q_EMIT geometryInputsChanged();
}

bool TitleBand::buttonsOnRight() const
{
    // Left to right with the close button leading gives false == true, so the buttons sit on the
    // left; right to left with it leading gives true; left to right with it trailing also gives
    // true.
    return m_rightToLeft == m_closeButtonLeading;
}

QList<QPointF> TitleBand::buttonOrigins(qreal barWidth) const
{
    // The group as the layout expects it: close, minimise, zoom from the outer edge.
    QList<QRectF> frames;
    const bool right = buttonsOnRight();
    for (int index = 0; index < 3; ++index) {
        // Each slot is 14 + 6 = 20 wide. On the right, close (index 0) gets slot 2 at x 40 and
        // zoom gets x 0; on the left, close sits at 0, minimise at 20 and zoom at 40.
        const int fromLeft = right ? 2 - index : index;
        frames.append(QRectF(fromLeft * (buttonSize + buttonSpacing), 0, buttonSize, buttonSize));
    }
    // The layout's origins are measured from the bottom of the band; ours from its top,
    // which for a centred button is the same.
    return TitlebarLayout::lightOrigins(frames, barWidth, right);
}

TitleBand::Action TitleBand::doubleClickAction() const
{
    // The conversions in both directions rely on Action sharing TitleBarAction's values.
    return Action(TitleBarActions::current(UserDefaults::standard(), TitleBarAction(m_desktopDoubleClick)));
}

void TitleBand::doubleClicked()
{
    switch (doubleClickAction()) {
    case Action::Zoom:
        toggleZoom();
        break;
    case Action::Minimize:
        minimize();
        break;
    case Action::None:
        break;
    }
}

void TitleBand::press(QPointF at)
{
    m_pressedAt = at;
}

void TitleBand::drag(QPointF to)
{
    // Compared by Manhattan length: with a drag distance of 10, a move of (4, 5) sums to 9 and
    // starts nothing. Resetting the press before moving means one press starts at most one move.
    if (!m_pressedAt || (to - *m_pressedAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    m_pressedAt.reset();
    startMove();
}

void TitleBand::release()
{
    m_pressedAt.reset();
}

void TitleBand::startMove()
{
    if (m_window)
        m_window->startSystemMove();
}

void TitleBand::startResize(int edges)
{
    if (m_window)
        m_window->startSystemResize(Qt::Edges(edges));
}

void TitleBand::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void TitleBand::toggleZoom()
{
    // A full-screen window is neither maximised nor restored.
    if (!m_window || m_window->visibility() == QWindow::FullScreen)
        return;
    if (m_window->visibility() == QWindow::Maximized)
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void TitleBand::close()
{
    if (m_window)
        m_window->close();
}
