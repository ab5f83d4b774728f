#include "presentation/herocarouselstate.h"

#include <algorithm>

HeroCarouselState::HeroCarouselState(QObject *parent) : QObject(parent) {}

void HeroCarouselState::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    const int before = index();
    const bool wasRunning = running();
    m_count = count;
    Q_EMIT countChanged();
    if (running() != wasRunning)
        Q_EMIT runningChanged();
    if (index() != before)
        Q_EMIT indexChanged();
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
    choose((index() + 1) % m_count);
}

void HeroCarouselState::select(int index)
{
    if (index >= 0 && index < m_count)
        choose(index);
}

void HeroCarouselState::choose(int chosen)
{
    const int before = index();
    m_chosen = chosen;
    if (index() != before) {
        Q_EMIT indexChanged();
        Q_EMIT pagerChanged();
    }
}
