#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <qcorotask.h>
#include <utility>

class InstallCancellation;
class QTimer;
class QUrl;

// Archive downloads take turns per server: a few run at once, the rest wait in the order they
// came. Without it, Update All opens every download at once and, over HTTP/2, the data of all
// of them waits in the network stack's buffers while the main thread is busy. A download's
// deadline starts with its turn, and a stalled download ends by its own limits, freeing its
// turn: a server that stalls some downloads cannot hold the others back for ever.
class DownloadTurns
{
public:
    static constexpr int perServer = 2;

    // A running download's turn, given back when it ends or when the network session it was
    // taken for goes, whichever comes first.
    class Turn
    {
    public:
        explicit Turn(QObject *holder) : m_holder(holder) {}
        Turn(Turn &&other) noexcept : m_holder(std::exchange(other.m_holder, nullptr)) {}
        Turn &operator=(Turn &&other) noexcept
        {
            if (this != &other) {
                delete m_holder.data();
                m_holder = std::exchange(other.m_holder, nullptr);
            }
            return *this;
        }
        ~Turn() { delete m_holder.data(); }

    private:
        QPointer<QObject> m_holder;
    };

    // The turns of the address's server (host and port), for the whole process; the main
    // thread's.
    static DownloadTurns &of(const QUrl &url);

    // Waits for the turn, taken for the session; none when the download is cancelled, or the
    // session goes, while it waits.
    QCoro::Task<std::optional<Turn>> take(QObject *session, const InstallCancellation *cancellation);

    int running() const { return m_running; }

private:
    friend class TurnHolder;

    struct Waiting
    {
        quint64 ticket;
        QTimer *wake;
    };

    // Wakes the first in line when a turn is free.
    void wakeNext() const;

    int m_running = 0;
    quint64 m_nextTicket = 0;
    QList<Waiting> m_waiting;
};
