/*
 * Builds the tool's store environment once per command and loads a single model over it on demand.
 * The constructor starts from the standard environment, whose network session is parented to
 * m_owner, then lays the command-line overrides over its configuration. loadedModel creates the
 * model on its first call, runs the chosen loading coroutine to the end and reports a failed load
 * through the shared printing helpers.
 */
#include "ctl/controlroot.h"

#include "common/commandline.h"
#include "ctl/catalogreport.h"
#include "model/storemodel.h"

#include <QCommandLineParser>

// m_owner is declared before m_environment, so it is already constructed when
// StoreEnvironment::standard takes its address.
ControlRoot::ControlRoot(const QCommandLineParser &parser)
    : m_parser(parser), m_environment(StoreEnvironment::standard(&m_owner))
{
    m_environment.configuration = configuration(parser, m_environment.configuration);
}

ControlRoot::~ControlRoot() = default;

ServiceConfiguration ControlRoot::configuration(const QCommandLineParser &parser, ServiceConfiguration base)
{
    // optionNames lists only the options given on this command line, so this test also suits
    // commands that never declare --service, such as verify-catalog.
    if (parser.optionNames().contains(QStringLiteral("service")))
        base.serverURL = QUrl(parser.value(QStringLiteral("service")));
    if (parser.isSet(QStringLiteral("issuer")))
        base.issuer = parser.value(QStringLiteral("issuer"));
    if (parser.isSet(QStringLiteral("key-id")))
        base.keyID = parser.value(QStringLiteral("key-id"));
    if (parser.isSet(QStringLiteral("public-key")))
        base.publicKey = parser.value(QStringLiteral("public-key"));
    return base;
}

StoreModel *ControlRoot::loadedModel(QCoro::Task<> (StoreModel::*loading)(), const QStringList &channels)
{
    // The model is made on the first call only; a later call reuses it and its earlier state.
    if (!m_model)
        m_model = std::make_unique<StoreModel>(m_environment);
    // The extra channels are added before loading starts, so the feeds read during the load
    // already include them.
    m_model->alsoReadChannels(channels);
    // Blocks here, running the event loop, until the chosen loading member of the model has
    // finished.
    QCoro::waitFor((m_model.get()->*loading)());
    // Any state other than Ready counts as failure, and the caller gets null after the problem is
    // printed.
    if (m_model->loadState() != StoreModel::LoadState::Ready) {
        printError(QStringLiteral("error: no catalog could be loaded"));
        explainCatalogFailure(m_model->loadProblem(), m_parser);
        return nullptr;
    }
    warnAboutOrigin(m_model->catalogOrigin(), m_model->loadProblem());
    return m_model.get();
}
