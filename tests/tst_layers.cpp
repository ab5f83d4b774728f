/*
 * Enforces layering in the source tree. readLayers takes the folder order from the indented
 * "folder/file.cpp|h" lines of the core's CMakeLists.txt, keeping first appearances, and appends
 * maker and app on top. includesPointDown walks every header and source under src and flags any
 * file whose quoted include is outside a layer folder or sits in a higher layer. The README check
 * requires its src/core table rows to follow the same order.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The order of the layers, from the bottom up, as the core's CMakeLists.txt lists its sources:
// a file may include its own layer and those below it, never one above. The maker's library
// and the app sit on the whole core.
QStringList readLayers()
{
    QFile list(QStringLiteral(TESSEL_SOURCE_DIR "/src/core/CMakeLists.txt"));
    if (!list.open(QIODevice::ReadOnly))
        qFatal("cannot read the core's CMakeLists.txt");
    static const QRegularExpression source(QStringLiteral(R"re(^\s+(\w+)/\w+\.(?:cpp|h)$)re"),
                                           QRegularExpression::MultilineOption);
    QStringList layers;
    for (const QRegularExpressionMatch &match : source.globalMatch(QString::fromUtf8(list.readAll()))) {
        if (!layers.contains(match.captured(1)))
            layers.append(match.captured(1));
    }
    // Appended last, so both rank above every core folder.
    return layers + QStringList{QStringLiteral("maker"), QStringLiteral("app")};
}

// Built once at start-up; qFatal stops the whole test run if the list cannot be read.
const QStringList layers = readLayers();

class LayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void includesPointDown();
    void theReadmeListsTheLayersInTheirOrder();
};

// The layer of a file under src/: its folder in the core, or maker/app.
QString layerOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    // "core/net/x.cpp" gives "net" and "app/main.cpp" gives "app". A lone "core" gives an empty
    // string, which matches no layer.
    return parts.first() == QLatin1String("core") ? parts.value(1) : parts.first();
}

void LayerTest::includesPointDown()
{
    const QString sources = QStringLiteral(TESSEL_SOURCE_DIR "/src");
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList faults;
    int files = 0;
    QDirIterator it(sources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sources.size() + 1);
        const qsizetype own = layers.indexOf(layerOf(relative));
        if (own < 0) {
            faults.append(relative + QStringLiteral(": in no layer"));
            continue;
        }
        ++files;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : include.globalMatch(text)) {
            const QString included = match.captured(1);
            // Generated moc files live in no layer folder, so they are skipped.
            if (included.endsWith(QLatin1String(".moc")))
                continue;
            const qsizetype layer = layers.indexOf(included.section(u'/', 0, 0));
            // Includes without a folder, even from the same folder, count as faults.
            if (!included.contains(u'/') || layer < 0)
                faults.append(QStringLiteral("%1: \"%2\" names no layer's folder").arg(relative, included));
            else if (layer > own)
                faults.append(QStringLiteral("%1: \"%2\" is above %3").arg(relative, included, layers[own]));
        }
    }
    // Guards against a wrong source path making the loop vacuously pass.
    QVERIFY(files > 50);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void LayerTest::theReadmeListsTheLayersInTheirOrder()
{
    QFile readme(QStringLiteral(TESSEL_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    static const QRegularExpression row(QStringLiteral(R"re(^\| `src/core/(\w+)`)re"),
                                        QRegularExpression::MultilineOption);
    QStringList listed;
    for (const QRegularExpressionMatch &match : row.globalMatch(QString::fromUtf8(readme.readAll())))
        listed.append(match.captured(1));
    // Drops maker and app, which are not core folders.
    QCOMPARE(listed, layers.first(layers.size() - 2));
}

QTEST_GUILESS_MAIN(LayerTest)
#include "tst_layers.moc"
