/*
 * Reads short articles from loosely typed dictionaries or from archives, and writes them back to
 * archives. Lists go entry by entry through initWithDict, whose null result marks an entry to
 * leave out. Both forms share their key names, so what encodeWithCoder writes is read back by
 * initWithCoder under the same five keys.
 */
#include "Feed/Services/Model/ArticleInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Outings/Services/Records/ArchiveWriting.h"

ArticleInfoPtr ArticleInfo::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto article = std::make_shared<ArticleInfo>();
    article->articleId = longLongValueForKey(map, QStringLiteral("id"));
    article->picId = longLongValueForKey(map, QStringLiteral("picId"));
    article->title = stringForKey(map, QStringLiteral("title"));
    article->content = stringForKey(map, QStringLiteral("content"));
    article->url = stringForKey(map, QStringLiteral("url"));
    return article;
}

std::optional<QList<ArticleInfoPtr>> ArticleInfo::createWithData(const QVariant &data)
{
    // A non-empty list whose elements all fail still gives a list, though an empty one, so a
    // caller can tell that case from nullopt.
    if (data.typeId() != QMetaType::QVariantList || data.toList().isEmpty())
        return std::nullopt;
    const QVariantList entries = data.toList();
    QList<ArticleInfoPtr> articles;
    articles.reserve(entries.size());
    for (const QVariant &entry : entries) {
        if (ArticleInfoPtr article = initWithDict(entry))
            articles.append(article);
    }
    return articles;
}

// Unlike initWithDict this has no null result: an empty archive gives an article with ids 0 and
// null texts.
ArticleInfoPtr ArticleInfo::initWithCoder(const QVariantMap &archive)
{
    auto article = std::make_shared<ArticleInfo>();
    article->articleId = archive.value(QStringLiteral("id")).toLongLong();
    article->title = archive.value(QStringLiteral("title")).toString();
    article->content = archive.value(QStringLiteral("content")).toString();
    article->picId = archive.value(QStringLiteral("picId")).toLongLong();
    article->url = archive.value(QStringLiteral("url")).toString();
    return article;
}

QVariantMap ArticleInfo::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("id"), articleId}, {QStringLiteral("picId"), picId}};
    putArchiveText(archive, QStringLiteral("title"), title);
    putArchiveText(archive, QStringLiteral("content"), content);
    putArchiveText(archive, QStringLiteral("url"), url);
    return archive;
}
