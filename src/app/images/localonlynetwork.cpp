/*
 * Gives the QML engine a factory whose network managers pass file and qrc requests on to the
 * standard manager and answer every other request with a reply that has already failed, logging
 * each refusal under the images category.
 */
#include "app/images/localonlynetwork.h"

#include "app/images/imageslog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>

namespace {

// An answer that fails at once, as a refused connection does, without touching the network.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(ContentAccessDenied, QStringLiteral("The window loads nothing from the network itself"));
        open(ReadOnly);
        setFinished(true);
        // The signals are queued so that they arrive only after createRequest has returned the
        // reply and the engine has connected to it; emitted in the constructor, they would reach
        // no one.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}

protected:
    // No bytes ever arrive: each read returns -1, which QIODevice takes as an error.
    qint64 readData(char *, qint64) override { return -1; }
};

class LocalOnlyManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        const QString scheme = request.url().scheme();
        // Only these two schemes reach the standard manager; http, https, an empty scheme and any
        // other get the refused reply.
        if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        qCWarning(lcImages).noquote() << "refused to load" << request.url().toDisplayString() << "in the window";
        return new RefusedReply(operation, request, this);
    }
};

// Stateless, so one serves every engine and every thread the engine creates managers on.
LocalOnlyNetwork factory;

} // namespace

QNetworkAccessManager *LocalOnlyNetwork::create(QObject *parent)
{
    return new LocalOnlyManager(parent);
}

void LocalOnlyNetwork::install(QQmlEngine *engine)
{
    engine->setNetworkAccessManagerFactory(&factory);
}
