#include "install/downloadturns.h"

#include "install/installcancellation.h"

#include <QHash>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <qcorotimer.h>

namespace {

// How often a waiting download looks whether it was cancelled, when no turn came before.
constexpr std::chrono::milliseconds cancellationCheck{250};

} // namespace

// A turn held, as a child of the session: it ends with the download's Turn, or with the
// session should the download never end (its replies go with the session).
class TurnHolder : public QObject
{
public:
    TurnHolder(DownloadTurns *turns, QObject *session) : QObject(session), m_turns(turns) { ++m_turns->m_running; }
    ~TurnHolder() override
    {
        --m_turns->m_running;
        m_turns->wakeNext();
    }

private:
    DownloadTurns *m_turns;
};

DownloadTurns &DownloadTurns::of(const QUrl &url)
{
    // A handful of servers for the process's life; reachable to the end.
    static QHash<QString, DownloadTurns *> servers;
    DownloadTurns *&turns = servers[url.host().toLower() + u':' + QString::number(url.port(443))];
    if (!turns)
        turns = new DownloadTurns;
    return *turns;
}

QCoro::Task<std::optional<DownloadTurns::Turn>> DownloadTurns::take(QObject *session,
                                                                    const InstallCancellation *cancellation)
{
    const QPointer<QObject> lifeline(session);
    const quint64 ticket = m_nextTicket++;
    QTimer wake;
    wake.setSingleShot(true);
    m_waiting.append({ticket, &wake});
    while (m_waiting.first().ticket != ticket || m_running >= perServer) {
        if (!lifeline || (cancellation && cancellation->isCancelled())) {
            m_waiting.removeIf([ticket](const Waiting &waiting) { return waiting.ticket == ticket; });
            wakeNext();
            co_return std::nullopt;
        }
        wake.start(cancellationCheck);
        co_await wake;
    }
    m_waiting.removeFirst();
    if (!lifeline) {
        wakeNext();
        co_return std::nullopt;
    }
    Turn turn(new TurnHolder(this, session));
    // The next in line may have a turn free too.
    wakeNext();
    co_return turn;
}

void DownloadTurns::wakeNext() const
{
    if (!m_waiting.isEmpty() && m_running < perServer)
        m_waiting.first().wake->start(0);
}
