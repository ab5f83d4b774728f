#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// The QML engine's own network access, which admits local files and resources only. Remote
// pictures reach the window through ImageLoader, within its limits; whatever else an item asks
// the network for (an image in a text's markup, a stray address) is refused before a connection.
class LocalOnlyNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // Gives the engine this network; call before it loads anything.
    static void install(QQmlEngine *engine);
};
