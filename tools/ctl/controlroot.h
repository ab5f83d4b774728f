#pragma once

#include "catalog/serviceconfiguration.h"
#include "model/storeenvironment.h"
#include "platform/bundle.h"

#include <QObject>
#include <memory>
#include <qcorotask.h>

class QCommandLineParser;
class StoreModel;

// tesselctl's composition root, as the window has its own: the machine as the store sees it,
// configured from the main bundle and the command line, with its one network session and
// verifier, and the one model over it. A command that works on the service makes it once.
class ControlRoot
{
public:
    explicit ControlRoot(const QCommandLineParser &parser);
    ~ControlRoot();

    // The service's configuration with the fields given on the command line replaced.
    static ServiceConfiguration
    configuration(const QCommandLineParser &parser,
                  ServiceConfiguration base = ServiceConfiguration::fromBundle(Bundle::main()));

    const StoreEnvironment &environment() const { return m_environment; }
    // What owns the network session: stopping it ends every transfer.
    QObject *networkOwner() { return &m_owner; }

    // The model once it has loaded the catalog and the installed copies, then what else
    // `loading` loads (StoreModel::load: the feeds too, on the default channel and `channels`);
    // null, and the reason printed, when no catalog could be loaded.
    StoreModel *loadedModel(QCoro::Task<> (StoreModel::*loading)(), const QStringList &channels = {});

private:
    const QCommandLineParser &m_parser;
    QObject m_owner; // the session's parent, ended before the application
    StoreEnvironment m_environment;
    std::unique_ptr<StoreModel> m_model;
};
