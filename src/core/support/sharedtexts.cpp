/*
 * Returns the pooled QString for these bytes, converting them only the first time they are seen.
 */
#include "support/sharedtexts.h"

QString SharedTexts::text(QByteArrayView utf8)
{
    const auto found = m_texts.constFind(utf8);
    if (found != m_texts.cend())
        return *found;
    return *m_texts.insert(utf8, QString::fromUtf8(utf8));
}
