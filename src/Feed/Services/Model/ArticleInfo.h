#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class ArticleInfo;
using ArticleInfoPtr = std::shared_ptr<ArticleInfo>;

// The short article of the equipment shop's knowledge and review modules.
class ArticleInfo
{
public:
    // None unless a dictionary with at least one key.
    static ArticleInfoPtr initWithDict(const QVariant &dict);
    // None unless a list with at least one element; elements that give none are left out.
    static std::optional<QList<ArticleInfoPtr>> createWithData(const QVariant &data);
    static ArticleInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    qint64 articleId = 0;
    QString title;
    QString content;
    qint64 picId = 0;
    QString url;
};
