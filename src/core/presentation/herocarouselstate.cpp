/*
 * Drives the carousel with two counters: m_chosen, the position last chosen, and m_transitionStep,
 * which a timer raises from 0 to transitionSteps after each change of app. choose() records the
 * leaving app in m_previous and restarts the step timer, while setCount() ends any transition at
 * once. Setters return early when the value is unchanged.
 */
#include "presentation/herocarouselstate.h"

#include <QEasingCurve>
#include <algorithm>

HeroCarouselState::HeroCarouselState(QObject *parent) : QObject(parent)
{
    // 480 ms over 6 steps gives one tick every 80 ms.
    m_transitionTimer.setInterval(transitionDuration / transitionSteps);
    connect(&m_transitionTimer, &QTimer::timeout, this, &HeroCarouselState::stepTransition);
}

void HeroCarouselState::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    const int before = index();
    const int previousBefore = m_previous;
    const bool wasRunning = running();
    const bool wasMoving = m_transitionStep < transitionSteps;
    m_count = count;
    // The apps moved under the band: it shows the current one at once.
    m_previous = -1;
    m_transitionTimer.stop();
    m_transitionStep = transitionSteps;
    Q_EMIT countChanged();
    // Compared with the values taken before the change, so only what actually moved is signalled.
    if (running() != wasRunning)
        Q_EMIT runningChanged();
    if (index() != before || m_previous != previousBefore)
        Q_EMIT indexChanged();
    if (wasMoving)
        Q_EMIT transitionChanged();
    Q_EMIT pagerChanged();
}

void HeroCarouselState::setPagerCapacity(int capacity)
{
    capacity = std::max(capacity, 1);
    if (capacity == m_pagerCapacity)
        return;
    m_pagerCapacity = capacity;
    Q_EMIT pagerChanged();
}

int HeroCarouselState::firstDot() const
{
    // Centres the dots on the current app, held inside the apps: with 20 apps, 7 dots and index
    // 18, 18 − 3 = 15 clamps to 13, so dots 13 to 19 show.
    return std::clamp(index() - dotCount() / 2, 0, m_count - dotCount());
}

void HeroCarouselState::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    Q_EMIT hoveringChanged();
}

void HeroCarouselState::setInFront(bool inFront)
{
    if (inFront == m_inFront)
        return;
    m_inFront = inFront;
    Q_EMIT runningChanged();
}

void HeroCarouselState::advance()
{
    if (m_hovering || m_count == 0)
        return;
    // With 5 apps, index 4 goes to 0.
    choose((index() + 1) % m_count);
}

void HeroCarouselState::select(int index)
{
    if (index >= 0 && index < m_count)
        choose(index);
}

double HeroCarouselState::transition() const
{
    // At rest the step is 6, giving 1; step 3 gives 0.5.
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(double(m_transitionStep) / transitionSteps);
}

void HeroCarouselState::choose(int chosen)
{
    const int before = index();
    m_chosen = chosen;
    // Choosing the app already shown starts no transition and emits nothing.
    if (index() == before)
        return;
    m_previous = before;
    m_transitionStep = 0;
    m_transitionTimer.start();
    Q_EMIT indexChanged();
    Q_EMIT pagerChanged();
    Q_EMIT transitionChanged();
}

void HeroCarouselState::stepTransition()
{
    if (++m_transitionStep >= transitionSteps) {
        m_transitionStep = transitionSteps;
        m_transitionTimer.stop();
    }
    Q_EMIT transitionChanged();
}
