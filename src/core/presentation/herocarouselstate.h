#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

// The Explore page's hero carousel: which app it shows, whether the pager is drawn, and the
// step its timer takes every interval (skipped while the pointer is over it). Its timer runs
// only while the window is in front: a store in the background or minimised draws nothing.
class HeroCarouselState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int index READ index NOTIFY indexChanged FINAL)
    Q_PROPERTY(int previous READ previous NOTIFY indexChanged FINAL)
    Q_PROPERTY(double transition READ transition NOTIFY transitionChanged FINAL)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged FINAL)
    Q_PROPERTY(bool inFront READ inFront WRITE setInFront NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool showsPager READ showsPager NOTIFY countChanged FINAL)
    Q_PROPERTY(int interval READ interval CONSTANT FINAL)
    Q_PROPERTY(int pagerCapacity READ pagerCapacity WRITE setPagerCapacity NOTIFY pagerChanged FINAL)
    Q_PROPERTY(int firstDot READ firstDot NOTIFY pagerChanged FINAL)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY pagerChanged FINAL)

public:
    explicit HeroCarouselState(QObject *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    // The current app's position: the chosen one wrapped into the apps there are, 0 without apps.
    int index() const { return m_count > 0 ? m_chosen % m_count : 0; }
    // The app leaving while the current one comes in, -1 when none is.
    int previous() const { return m_previous; }
    // How far the change to the current app has come, eased, from 0 to 1 (at rest). It moves
    // in a few steps rather than every frame: under a software renderer each frame redraws the
    // whole window, and a fade of half a second reads the same at a sixth of the frames.
    double transition() const;
    static constexpr int transitionSteps = 6;
    static constexpr std::chrono::milliseconds transitionDuration{480};
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    bool showsPager() const { return m_count >= 2; }
    // Whether the band's window is the active one (not hidden, minimised or behind another).
    bool inFront() const { return m_inFront; }
    void setInFront(bool inFront);
    // Whether the timer runs: more than one app, in front. It starts its interval anew when it
    // resumes, on the app it showed.
    bool running() const { return m_inFront && m_count >= 2; }
    // Milliseconds between two steps of the timer.
    int interval() const { return 6000; }

    // How many dots the band has room for. A catalog with more apps shows that many, around
    // the current one: the dots from firstDot on, dotCount of them.
    int pagerCapacity() const { return m_pagerCapacity; }
    void setPagerCapacity(int capacity);
    int dotCount() const { return std::min(m_count, m_pagerCapacity); }
    int firstDot() const;

    // The timer's step: the next app, the first after the last; nothing while hovered.
    Q_INVOKABLE void advance();
    // A pager button; positions outside the apps are ignored.
    Q_INVOKABLE void select(int index);

Q_SIGNALS:
    void countChanged();
    void indexChanged();
    void hoveringChanged();
    void runningChanged();
    void pagerChanged();
    void transitionChanged();

private:
    void choose(int chosen);
    void stepTransition();

    int m_count = 0;
    // Kept when the count changes, so that the current app follows as index() says.
    int m_chosen = 0;
    int m_previous = -1;
    int m_transitionStep = transitionSteps;
    QTimer m_transitionTimer;
    bool m_hovering = false;
    bool m_inFront = true;
    int m_pagerCapacity = 1000;
};
