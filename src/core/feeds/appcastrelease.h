#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// One release of an app, as its update feed announces it.
struct AppcastRelease
{
    // How the item's description is written ("sparkle:format"); a format the store does not
    // know is shown as plain text.
    enum class NotesFormat { Html, PlainText, Markdown, Unknown };

    // An address given per language ("xml:lang"); no language: for everyone else.
    struct LocalizedLink
    {
        QString language;
        QUrl url;

        bool operator==(const LocalizedLink &) const = default;
    };

    // The installed builds a mark of the item applies to: every build when no bound is given,
    // else those below any of the bounds.
    struct BuildRange
    {
        QStringList below;

        bool covers(const QString &build) const;
        bool operator==(const BuildRange &) const = default;
    };

    QString shortVersion; // what the user sees
    QString build;        // what installed builds are compared with
    QUrl url;             // the full archive, never a delta; empty for an informational item
    std::optional<qint64> length;
    std::optional<QString> edSignature;
    std::optional<QString> minimumSystemVersion;
    std::optional<QString> releaseNotes; // the item's description, as written (often HTML)
    NotesFormat notesFormat = NotesFormat::Html;
    QList<LocalizedLink> releaseNotesLinks;
    QList<LocalizedLink> fullReleaseNotesLinks;
    std::optional<QDateTime> published; // none when the feed gives no date it can be read as
    QString channel;                    // empty: the default channel everyone gets
    std::optional<BuildRange> critical;
    // An item that tells of a release without an archive to install: "Learn More" opens its link.
    std::optional<BuildRange> informational;
    std::optional<QUrl> link;

    // The link for this language ("pt-BR" takes "pt-BR", then "pt"), else the one without a
    // language, else none.
    static std::optional<QUrl> linkFor(const QList<LocalizedLink> &links, const QString &language);

    bool operator==(const AppcastRelease &) const = default;
};
