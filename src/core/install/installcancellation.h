#pragma once

#include <QObject>
#include <atomic>

// A request to stop one install, made on the main thread and read wherever the install is:
// a transfer under way ends at once, a blocking step runs to its end and the next does not
// start. Once the new copy is being put in place, the install finishes whatever is asked.
class InstallCancellation : public QObject
{
    Q_OBJECT

public:
    void cancel()
    {
        if (!m_cancelled.exchange(true))
            Q_EMIT cancelled();
    }
    bool isCancelled() const { return m_cancelled; }

    // Whether an install told by this, if by anything, is to stop.
    static bool requested(const InstallCancellation *cancellation)
    {
        return cancellation && cancellation->isCancelled();
    }

Q_SIGNALS:
    void cancelled();

private:
    std::atomic<bool> m_cancelled = false;
};
