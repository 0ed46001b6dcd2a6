#pragma once

#include <QImage>
#include <QString>
#include <QTextDocumentFragment>

#include <memory>

// One piece of rich content: a text piece, or (QXRichModelImage) a picture piece.
class QXRichModel
{
public:
    QXRichModel();
    virtual ~QXRichModel() = default;

    // 64 random letters and digits, drawn when the piece is made.
    QString identifier() const { return m_identifier; }
    QTextDocumentFragment richString() const { return m_richString; }
    void setRichString(const QTextDocumentFragment &text) { m_richString = text; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }

private:
    QString m_identifier;
    QTextDocumentFragment m_richString;
    float m_height = 0;
};

struct TextRange
{
    quint64 location = 0;
    quint64 length = 0;
};

class QXRichModelImage : public QXRichModel
{
public:
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // The server picture id; -1 for a picture the server does not know yet.
    qint64 picid() const { return m_picid; }
    void setPicid(qint64 picid) { m_picid = picid; }
    // The address as written in the HTML.
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    // "pic_<MD5 of the address>.png" in the local image folder.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    TextRange range() const { return m_range; }
    void setRange(const TextRange &range) { m_range = range; }

private:
    QImage m_image;
    qint64 m_picid = -1;
    QString m_url;
    QString m_path;
    TextRange m_range;
};

using QXRichModelImagePtr = std::shared_ptr<QXRichModelImage>;
