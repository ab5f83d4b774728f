/*
 * Writes the store's AppStream component as indented XML: a fixed identity, licences, developer,
 * description, launchable desktop entry, homepage and categories, then the given screenshots and
 * releases and an empty content rating.
 */
#include "maker/storemetainfo.h"

#include <QXmlStreamWriter>

namespace StoreMetainfo {

// The same ID names the desktop entry (ID.desktop), the icons and the metainfo file.
const QString componentID = QStringLiteral("com.orvel.TesselStore");

QByteArray xml(const QList<Release> &releases, const QList<QUrl> &screenshots, const QUrl &homepage)
{
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("component"));
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("desktop-application"));
    out.writeTextElement(QStringLiteral("id"), componentID);
    out.writeTextElement(QStringLiteral("metadata_license"), QStringLiteral("CC0-1.0"));
    out.writeTextElement(QStringLiteral("project_license"), QStringLiteral("LicenseRef-proprietary"));
    out.writeTextElement(QStringLiteral("name"), QStringLiteral("Tessel Store"));
    out.writeTextElement(QStringLiteral("summary"), QStringLiteral("Install Orvel's apps and keep them up to date"));
    out.writeStartElement(QStringLiteral("developer"));
    out.writeAttribute(QStringLiteral("id"), QStringLiteral("com.orvel"));
    out.writeTextElement(QStringLiteral("name"), QStringLiteral("Orvel"));
    out.writeEndElement();
    // The form software centres read before "developer".
    out.writeTextElement(QStringLiteral("developer_name"), QStringLiteral("Orvel"));
    out.writeStartElement(QStringLiteral("description"));
    out.writeTextElement(QStringLiteral("p"),
                         QStringLiteral("Tessel Store shows every app Orvel makes, installs the ones you choose and "
                                        "keeps them up to date. Each download is checked against the maker's "
                                        "signature before anything is replaced, and an update can be undone."));
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("launchable"));
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("desktop-id"));
    // The launchable names the desktop entry as the component ID with .desktop appended.
    out.writeCharacters(componentID + QStringLiteral(".desktop"));
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("url"));
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("homepage"));
    out.writeCharacters(homepage.toString());
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("categories"));
    out.writeTextElement(QStringLiteral("category"), QStringLiteral("System"));
    out.writeTextElement(QStringLiteral("category"), QStringLiteral("PackageManager"));
    out.writeEndElement();
    // No screenshots element at all is written when the list is empty.
    if (!screenshots.isEmpty()) {
        out.writeStartElement(QStringLiteral("screenshots"));
        for (qsizetype i = 0; i < screenshots.size(); ++i) {
            out.writeStartElement(QStringLiteral("screenshot"));
            // Only the first screenshot is marked default.
            if (i == 0)
                out.writeAttribute(QStringLiteral("type"), QStringLiteral("default"));
            out.writeTextElement(QStringLiteral("image"), screenshots[i].toString());
            out.writeEndElement();
        }
        out.writeEndElement();
    }
    out.writeStartElement(QStringLiteral("releases"));
    // Releases are written in the order given; each date is ISO yyyy-MM-dd, and empty for an
    // invalid date.
    for (const Release &release : releases) {
        out.writeStartElement(QStringLiteral("release"));
        out.writeAttribute(QStringLiteral("version"), release.version);
        out.writeAttribute(QStringLiteral("date"), release.date.toString(Qt::ISODate));
        out.writeEndElement();
    }
    out.writeEndElement();
    // Nothing in it calls for an age rating: an empty OARS set says so.
    out.writeEmptyElement(QStringLiteral("content_rating"));
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("oars-1.1"));
    // This end closes component: the empty content_rating needs no end of its own.
    out.writeEndElement();
    out.writeEndDocument();
    return bytes;
}

} // namespace StoreMetainfo
