/*
 * Tests ImageLoader and the CachedImage view against a local TestServer. The tests cover decoding
 * under a pixel bound with EXIF turns applied, refusing answers that are not a whole image,
 * HTTPS-only sources and a QML engine with its network cut off. They also cover the memory and
 * disk caches, shared concurrent loads, prefetch order and its memory cap, and how the view
 * reports status and paints. Pictures are built here: halves paints red left and blue right so
 * that turns and placement can be read from pixels, withOrientation adds an EXIF segment to a
 * JPEG, and chunk and crc32 assemble a PNG whose header promises more pixels than the decoder
 * accepts.
 */
#include "app/images/cachedimage.h"
#include "app/images/imagebounds.h"
#include "app/images/imageloader.h"
#include "app/images/imagesession.h"
#include "app/images/localonlynetwork.h"
#include "harness/testserver.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the store's static QML image module, so the component's import TesselStore.Images resolves
// in the QML view test.
Q_IMPORT_QML_PLUGIN(TesselStore_ImagesPlugin)
Q_DECLARE_METATYPE(HttpResponse)

namespace {

using Priority = ImageLoader::Priority;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Every row depends on real encoded bytes, so a format Qt cannot write stops the whole run at
    // once.
    if (!image.save(&buffer, format))
        qFatal("cannot encode a %s", format);
    return bytes;
}

// A picture whose left half is red and right half blue, so that its turn can be told.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // For a 40 × 20 picture, columns 0 to 19 are red and 20 to 39 blue.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

// The JPEG with an EXIF segment after its start marker carrying only the orientation tag, as
// a camera held sideways writes it.
QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8); // big-endian, the first directory at offset 8
    tiff += QByteArray("\0\x01", 2);          // one entry: Orientation, a SHORT, one value
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(6, '\0'); // the value's padding, and no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 26 TIFF bytes plus the
    // 6-byte header make 32, so 34.
    const int length = int(payload.size()) + 2;
    // The marker comes first, then the length with its high byte first.
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
    // jpeg.left(2) is the start marker; the new segment goes between it and everything that
    // followed it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool isRed(QRgb pixel)
{
    // Ranges rather than exact values, since JPEG encoding shifts the colours a little.
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // For each bit, 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so
        // the constant is folded in only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    // Starting from all ones and inverting at the end is how PNG's CRC is defined.
    return ~crc;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so the length is the four-byte size of data alone;
    // the type is not counted.
    stream << quint32(data.size());
    out += type + data;
    // The CRC covers type and data but not the length, and is appended after them.
    QDataStream(&out, QIODevice::Append) << crc32(type + data);
    return out;
}

// A PNG whose header claims 60000 × 60000 one-bit pixels: 450 MB once decoded.
QByteArray vastPNG()
{
    QByteArray header;
    // Width and height 60000 and bit depth 1, then the colour type, compression, filter and
    // interlace fields, all 0.
    QDataStream(&header, QIODevice::WriteOnly)
        << quint32(60000) << quint32(60000) << quint8(1) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray("\x78\x9c\x03\0", 4)) +
           chunk("IEND", {});
}

HttpResponse png(QSize size)
{
    return HttpResponse::ok(encoded(halves(size), "PNG"), "image/png");
}

} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ImageLoader> m_loader;

    QString diskFolder() const { return m_folder->filePath(QStringLiteral("Images")); }

    std::unique_ptr<ImageLoader> makeLoader() const
    {
        // Every loader made here uses the same disk folder under m_folder, so a second one sees
        // what the first stored, as after a restart.
        return std::make_unique<ImageLoader>(ImageDiskCache(diskFolder(), ImageDiskCache::standardLimit),
                                             std::make_unique<ImageSession>());
    }

    QImage load(const QUrl &url, int maxPixels)
    {
        // Blocks until the task ends, running the event loop so that the test server can answer.
        return QCoro::waitFor(m_loader->image(url, maxPixels, Priority::UserInitiated));
    }

    QStringList diskFiles() const { return QDir(diskFolder()).entryList(QDir::Files); }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<TestServer>();
        m_loader = makeLoader();
        // Makes this loader the one CachedImage views use; the view tests depend on it to see what
        // earlier loads cached.
        ImageLoader::provide(m_loader.get());
    }

    void decodesWithinTheBound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxPixels");
        QTest::addColumn<QSize>("expected");
        // The longer side is brought down to maxPixels keeping the ratio: 4000 × 3000 at 1600 is
        // scaled by 0.4 to 1600 × 1200, and 1000 × 2000 at 512 by 0.256 to 256 × 512.
        QTest::newRow("screenshot downsampled") << encoded(halves({4000, 3000}), "JPEG") << 1600 << QSize(1600, 1200);
        // Pictures within the bound are never enlarged.
        QTest::newRow("small icon kept") << encoded(halves({300, 200}), "PNG") << 512 << QSize(300, 200);
        QTest::newRow("exactly the bound") << encoded(halves({512, 512}), "PNG") << 512 << QSize(512, 512);
        QTest::newRow("portrait downsampled") << encoded(halves({1000, 2000}), "PNG") << 512 << QSize(256, 512);
        // Orientation 6 turns 4000 × 2000 into 2000 × 4000 before bounding, so 1600 on the long
        // side gives 800 × 1600.
        QTest::newRow("turned, then bounded")
            << withOrientation(encoded(halves({4000, 2000}), "JPEG"), 6) << 1600 << QSize(800, 1600);
        QTest::newRow("no image") << QByteArray("<html>not found</html>") << 512 << QSize(0, 0);
        QTest::newRow("nothing") << QByteArray() << 512 << QSize(0, 0);
        // A BMP decodes to nothing although Qt reads the format, so only some formats are
        // accepted.
        QTest::newRow("another format") << encoded(halves({64, 64}), "BMP") << 512 << QSize(0, 0);
        const QByteArray jpeg = encoded(halves({400, 300}), "JPEG");
        QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() * 2 / 3) << 512 << QSize(0, 0);
        const QByteArray png = encoded(halves({400, 300}), "PNG");
        // Dropping 12 bytes removes exactly the empty end chunk: its length, type and CRC of four
        // bytes each.
        QTest::newRow("PNG cut short") << png.left(png.size() - 12) << 512 << QSize(0, 0);
        QTest::newRow("too many pixels") << vastPNG() << 512 << QSize(0, 0);
    }

    void decodesWithinTheBound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxPixels);
        QFETCH(QSize, expected);
        const QImage image = ImageLoader::decode(bytes, maxPixels);
        QCOMPARE(image.size(), expected);
        // An empty expected size means a null image, and every other row must give a real one.
        QCOMPARE(image.isNull(), expected.isEmpty());
    }

    void turnsPhotosUpright_data()
    {
        QTest::addColumn<quint16>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("blue");
        // Each row gives the size after turning and a point inside each half: the 40 × 20 source
        // has red on the left; turned 90 clockwise, red ends on top, turned counter-clockwise at
        // the bottom, and turned 180 on the right.
        QTest::newRow("as stored") << quint16(1) << QSize(40, 20) << QPoint(5, 10) << QPoint(35, 10);
        QTest::newRow("turned 180") << quint16(3) << QSize(40, 20) << QPoint(35, 10) << QPoint(5, 10);
        QTest::newRow("turned 90 clockwise") << quint16(6) << QSize(20, 40) << QPoint(10, 5) << QPoint(10, 35);
        QTest::newRow("turned 90 counter-clockwise") << quint16(8) << QSize(20, 40) << QPoint(10, 35) << QPoint(10, 5);
    }

    void turnsPhotosUpright()
    {
        QFETCH(quint16, orientation);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        const QImage image = ImageLoader::decode(withOrientation(encoded(halves({40, 20}), "JPEG"), orientation), 512);
        QCOMPARE(image.size(), size);
        QVERIFY(isRed(image.pixel(red)));
        QVERIFY(isBlue(image.pixel(blue)));
    }

    void answersWithoutAWholeImageAreNotKept_data()
    {
        QTest::addColumn<HttpResponse>("response");
        HttpResponse missing = HttpResponse::ok("<html><body>Not Found</body></html>", "text/html");
        missing.status = 404;
        QTest::newRow("404 with a page") << missing;
        // The content type claims PNG but the body is JSON: what counts is whether the bytes
        // decode.
        QTest::newRow("200 with no image") << HttpResponse::ok("{\"error\": \"busy\"}", "image/png");
        HttpResponse part = png({64, 64});
        // A 206 without a Content-Range is not a whole answer, as HTTPComplete decides.
        part.status = 206;
        QTest::newRow("206 without a range") << part;
        HttpResponse cut = png({64, 64});
        // The server stops after half the body, so the transfer itself is incomplete.
        cut.bodyBytesSent = cut.body.size() / 2;
        QTest::newRow("cut short") << cut;
        const QByteArray jpeg = encoded(halves({400, 300}), "JPEG");
        // The transfer is whole but the JPEG inside it is not, so the decode step has to refuse
        // it.
        QTest::newRow("a whole answer with a cut JPEG") << HttpResponse::ok(jpeg.left(jpeg.size() / 2), "image/jpeg");
    }

    void answersWithoutAWholeImageAreNotKept()
    {
        QFETCH(HttpResponse, response);
        m_server->respond("/shot.png", response);
        const QUrl url = m_server->url(QStringLiteral("/shot.png"));
        QVERIFY(load(url, 512).isNull());
        // Neither the disk nor the memory cache keeps anything from such an answer.
        QCOMPARE(diskFiles(), QStringList());
        QVERIFY(!m_loader->cached(url, 512));
        // Nothing was remembered: the next request asks again.
        QVERIFY(load(url, 512).isNull());
        // Two hits show that a failure is not remembered either.
        QCOMPARE(m_server->hits("/shot.png"), 2);
    }

    // Pictures come over HTTPS alone: not from files, not from addresses that carry them.
    void onlyHTTPSAddressesAreLoaded()
    {
        const QByteArray bytes = encoded(halves({64, 48}), "PNG");
        const QString file = m_folder->filePath(QStringLiteral("icon.png"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        // A file address is refused even for a valid PNG on disk, and a data address carrying the
        // same bytes is refused too; neither leaves a file in the cache.
        QVERIFY(load(QUrl::fromLocalFile(file), 512).isNull());
        QVERIFY(
            load(QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64())), 512).isNull());
        QCOMPARE(diskFiles(), QStringList());
    }

    // The window's engine reaches no network of its own: not for markup, not for an image.
    void theWindowsEngineFetchesNothing()
    {
        m_server->respond("/x.png", png({64, 48}));
        QQmlEngine engine;
        // Replaces the engine's network access, so neither the rich text nor the Image element can
        // fetch from the test server.
        LocalOnlyNetwork::install(&engine);
        QQmlComponent component(&engine);
        const QString url = m_server->url(QStringLiteral("/x.png")).toString();
        component.setData(QStringLiteral("import QtQuick\n"
                                         "Item {\n"
                                         "    Text { textFormat: Text.RichText; text: '<img src=\"%1\">' }\n"
                                         "    Image { objectName: 'image'; source: '%1' }\n"
                                         "}\n")
                              .arg(url)
                              .toUtf8(),
                          QUrl());
        // The refusal is logged as a warning; marking one as expected keeps it from showing as
        // unexpected output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to load")));
        const std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QObject *image = root->findChild<QObject *>(QStringLiteral("image"));
        QTRY_COMPARE(image->property("status").toInt(), 3); // Image.Error
        // A short wait gives the rich text's image request time to reach the server before the
        // hits are counted.
        QTest::qWait(100);
        QCOMPARE(m_server->hits("/x.png"), 0);
    }

    void laterRequestsComeFromMemoryOrDisk()
    {
        m_server->respond("/shot.png", png({800, 600}));
        const QUrl url = m_server->url(QStringLiteral("/shot.png"));
        QCOMPARE(load(url, 1600).size(), QSize(800, 600));
        QCOMPARE(m_server->hits("/shot.png"), 1);
        QCOMPARE(diskFiles().size(), 1);

        // Another bound decodes the disk's bytes again.
        QCOMPARE(load(url, 100).size(), QSize(100, 75));
        QCOMPARE(m_server->hits("/shot.png"), 1);

        // The same bound again needs neither.
        QVERIFY(QDir(diskFolder()).removeRecursively());
        QCOMPARE(load(url, 1600).size(), QSize(800, 600));
        QCOMPARE(load(url, 100).size(), QSize(100, 75));
        QCOMPARE(m_server->hits("/shot.png"), 1);
        QCOMPARE(m_loader->cached(url, 1600)->size(), QSize(800, 600));
        QVERIFY(!m_loader->cached(url, 512));
    }

    void aSeenImageShowsAfterARestartWithoutNetwork()
    {
        m_server->respond("/icon.png", png({300, 200}));
        const QUrl url = m_server->url(QStringLiteral("/icon.png"));
        QCOMPARE(load(url, 512).size(), QSize(300, 200));
        // With the server gone, the image can come only from the disk cache the first loader left.
        m_server.reset();
        m_loader = makeLoader();
        // A new loader starts with empty memory.
        QVERIFY(!m_loader->cached(url, 512));
        QCOMPARE(load(url, 512).size(), QSize(300, 200));
    }

    void requestsAtTheSameTimeShareOneLoad()
    {
        HttpResponse slow = png({300, 200});
        // The 200 ms delay keeps the first load in flight when the second asks, so the two
        // overlap.
        slow.delayMilliseconds = 200;
        m_server->respond("/icon.png", slow);
        const QUrl url = m_server->url(QStringLiteral("/icon.png"));
        QCoro::Task<QImage> first = m_loader->image(url, 512, Priority::UserInitiated);
        QCoro::Task<QImage> second = m_loader->image(url, 512, Priority::Background);
        QCOMPARE(QCoro::waitFor(std::move(first)).size(), QSize(300, 200));
        QCOMPARE(QCoro::waitFor(std::move(second)).size(), QSize(300, 200));
        // One hit: the second request shares the first's load, whatever their priorities.
        QCOMPARE(m_server->hits("/icon.png"), 1);
    }

    void aLoadNobodyWaitsForStillFillsTheCaches()
    {
        m_server->respond("/icon.png", png({300, 200}));
        const QUrl url = m_server->url(QStringLiteral("/icon.png"));
        {
            CachedImage view;
            view.setSource(url);
            // The view is destroyed while still loading, leaving no one to await the image.
            QCOMPARE(view.status(), CachedImage::Loading);
        }
        QTRY_VERIFY(m_loader->cached(url, 512));
        QCOMPARE(diskFiles().size(), 1);
    }

    void prefetchLoadsIconsFirstOneAtATime()
    {
        QList<CatalogApp> apps;
        QStringList requested;
        bool earlierLoadsDone = true;
        QList<std::pair<QUrl, int>> loaded; // in the order the loads must come
        const auto serve = [&](const QString &path, int maxPixels) {
            const QUrl url = m_server->url(path);
            // earlier is the address and bound served just before this one, empty for the first;
            // it is captured by value because loaded keeps growing.
            const std::pair<QUrl, int> earlier = loaded.value(loaded.size() - 1);
            m_server->handle(path.toUtf8(), [&, earlier, path](const HttpRequest &) {
                requested.append(path);
                // A request that arrives before the previous image is in memory means the loads
                // overlapped, which clears earlierLoadsDone.
                if (!earlier.first.isEmpty() && !m_loader->cached(earlier.first, earlier.second))
                    earlierLoadsDone = false;
                return png({64, 48});
            });
            loaded.append({url, maxPixels});
            return url;
        };
        // Icons use the card icon bound and screenshots the screenshot bound, the bounds prefetch
        // must load at for cached() to find them.
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            apps.append({.productID = name,
                         .iconAddress = serve(QStringLiteral("/%1/icon.png").arg(name),
                                              ImageBounds::icon(ImageBounds::cardIconPoints))
                                            .toString()});
        for (CatalogApp &app : apps) {
            for (int shot = 1; shot <= 2; ++shot)
                app.screenshotAddresses.append(
                    serve(QStringLiteral("/%1/%2.png").arg(app.productID).arg(shot), ImageBounds::screenshot)
                        .toString());
        }

        m_loader->prefetch(apps);
        // prefetch only schedules: nothing is requested before the event loop runs.
        QCOMPARE(requested, QStringList());
        QTRY_COMPARE(requested.size(), 9);
        // All three icons come before any screenshot, then each app's screenshots in order.
        QCOMPARE(requested, (QStringList{"/a/icon.png", "/b/icon.png", "/c/icon.png", "/a/1.png", "/a/2.png",
                                         "/b/1.png", "/b/2.png", "/c/1.png", "/c/2.png"}));
        QVERIFY(earlierLoadsDone);
        QTRY_VERIFY(m_loader->cached(loaded.last().first, loaded.last().second));
        for (const auto &[url, maxPixels] : loaded)
            QVERIFY2(m_loader->cached(url, maxPixels), qPrintable(url.path()));

        // Everything is in memory now: the same prefetch asks the server nothing.
        m_loader->prefetch(apps);
        QTest::qWait(100);
        QCOMPARE(requested.size(), 9);
    }

    void prefetchDecodesOnlyWhatMemoryShouldHold()
    {
        // Twelve screenshots of 7.3 MiB decoded: far more than a prefetch keeps in memory.
        QList<CatalogApp> apps;
        QList<QUrl> screenshots;
        for (int i = 0; i < 12; ++i) {
            const QString path = QStringLiteral("/%1.png").arg(i);
            m_server->respond(path.toUtf8(), png({1600, 1200}));
            screenshots.append(m_server->url(path));
            apps.append({.productID = QString::number(i), .screenshotAddresses = {screenshots.last().toString()}});
        }
        m_loader->prefetch(apps);
        QTRY_COMPARE(diskFiles().size(), 12);
        int inMemory = 0;
        for (const QUrl &url : std::as_const(screenshots))
            inMemory += m_loader->cached(url, ImageBounds::screenshot) ? 1 : 0;
        // Of twelve 1600 × 1200 screenshots only three stay decoded in memory, the first among
        // them, while all twelve reach the disk.
        QCOMPARE(inMemory, 3);
        QVERIFY(m_loader->cached(screenshots.first(), ImageBounds::screenshot));

        // What stayed on disk only decodes from there, without the network.
        const int hits = m_server->hits("/11.png");
        // The hits taken before and compared after show that the last screenshot decodes from
        // disk.
        QVERIFY(!load(screenshots.last(), ImageBounds::screenshot).isNull());
        QCOMPARE(m_server->hits("/11.png"), hits);
    }

    void viewShowsAnImageInMemoryAtOnce()
    {
        m_server->respond("/icon.png", png({300, 200}));
        const QUrl url = m_server->url(QStringLiteral("/icon.png"));
        QVERIFY(!load(url, 512).isNull());
        CachedImage view;
        view.setSource(url);
        // An image already in memory makes the view Ready inside setSource, with no wait.
        QCOMPARE(view.status(), CachedImage::Ready);
        QCOMPARE(view.imageSize(), QSize(300, 200));

        // An empty source turns the view to Failed with an empty size.
        view.setSource(QUrl());
        QCOMPARE(view.status(), CachedImage::Failed);
        QVERIFY(view.imageSize().isEmpty());
    }

    void viewFailsAfterALoadThatGaveNothing()
    {
        m_server->respond("/icon.png", HttpResponse::ok("not an image", "image/png"));
        CachedImage view;
        view.setSource(m_server->url(QStringLiteral("/icon.png")));
        // The view reports Loading first, then Failed once the bytes fail to decode.
        QCOMPARE(view.status(), CachedImage::Loading);
        QTRY_COMPARE(view.status(), CachedImage::Failed);
        QVERIFY(view.imageSize().isEmpty());
    }

    void viewInQmlLoadsOnlyItsFinalBound()
    {
        m_server->respond("/shot.png", png({2000, 1000}));
        QQmlEngine engine;
        // The default resource prefix of Qt's QML modules, where the imported module is found.
        engine.addImportPath(QStringLiteral(":/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import TesselStore.Images\n"
                                         "CachedImage {\n"
                                         "    property bool ready: status === CachedImage.Ready\n"
                                         "    source: \"%1\"\n"
                                         "    maxPixels: 1600\n"
                                         "    radius: 12\n"
                                         "}\n")
                              .arg(m_server->url(QStringLiteral("/shot.png")).toString())
                              .toUtf8(),
                          QUrl());
        const std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QTRY_VERIFY(view->property("ready").toBool());
        // 2000 × 1000 under maxPixels 1600 gives 1600 × 800, fetched from the server once.
        QCOMPARE(view->property("imageSize").toSize(), QSize(1600, 800));
        QCOMPARE(m_server->hits("/shot.png"), 1);
    }

    void drawsFittedOrStretched_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPoint>("empty");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("blue");
        // A 2:1 picture in a square: fitted it leaves bands above and below.
        QTest::newRow("fitted") << false << 0.0 << QPoint(50, 10) << QPoint(10, 30) << QPoint(90, 70);
        QTest::newRow("stretched") << true << 0.0 << QPoint(-1, -1) << QPoint(10, 5) << QPoint(90, 95);
        // Radius 20 clears the square's corner at (1, 1); in the fitted row, a radius of 10 clears
        // the corner of the picture's band, which starts at row 25.
        QTest::newRow("stretched, rounded") << true << 20.0 << QPoint(1, 1) << QPoint(10, 50) << QPoint(90, 50);
        QTest::newRow("fitted, rounded") << false << 10.0 << QPoint(1, 26) << QPoint(10, 50) << QPoint(90, 50);
    }

    void drawsFittedOrStretched()
    {
        QFETCH(bool, fill);
        QFETCH(qreal, radius);
        QFETCH(QPoint, empty);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        m_server->respond("/shot.png", png({200, 100}));
        const QUrl url = m_server->url(QStringLiteral("/shot.png"));
        // Loading first puts the image in memory, so the view below is Ready at once and can paint
        // straight away.
        QVERIFY(!load(url, 512).isNull());
        CachedImage view;
        view.setSize({100, 100});
        view.setFill(fill);
        view.setRadius(radius);
        view.setSource(url);
        QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
        // A transparent canvas makes any pixel the view does not paint read alpha 0.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        QCOMPARE(view.status(), CachedImage::Ready);
        view.paint(&painter);
        painter.end();
        if (empty.x() >= 0)
            QCOMPARE(qAlpha(canvas.pixel(empty)), 0);
        QVERIFY(isRed(canvas.pixel(red)));
        QVERIFY(isBlue(canvas.pixel(blue)));
    }
};

QTEST_MAIN(ImageLoaderTest)
#include "tst_imageloader.moc"
