#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// One QString for each distinct text, for the values every record of a document repeats: a
// catalog's team, categories, minimum systems and language tags are then one allocation each
// instead of one an app. Texts are looked up by the bytes they are read from, which must stay
// as long as the pool.
class SharedTexts
{
public:
    QString text(QByteArrayView utf8);

private:
    QHash<QByteArrayView, QString> m_texts;
};
