#pragma once

#include "Controls/RichText/QXRichModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>

class HQHTTPRequestOperation;

// A document that shows only the pictures handed to it: nothing is ever read from disk or the
// network on its own behalf (no remote frames, no CSS backgrounds, no file probes).
class RichTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Turns an HTML description into a document a text view can show at a width: the markup is
// sanitised and normalised, every picture shows a placeholder at once, and each allowed
// picture is then fetched and swapped in, with the callback called after each change. The
// same document is passed every time, changed in place. Main thread only.
class HtmlRichText : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(QTextDocument *document, const QList<QXRichModelImagePtr> &pieces)>;

    // Nothing for an empty html (no callback). Otherwise the parse, owned by owner; deleting it
    // cancels the downloads still running.
    static HtmlRichText *paserHtmlStringInRenderMaxWidth(const QString &html, float maxWidth, QObject *owner,
                                                         Callback callback);
    ~HtmlRichText() override;

    QTextDocument *document() const { return m_document; }
    const QList<QXRichModelImagePtr> &pieces() const { return m_pieces; }
    int pendingLoads() const { return m_pending; }
    // The document's resource name of piece i's picture.
    static QUrl resourceName(int index);

    // Applies picture x to piece i as a download would (scaled, re-encoded, sized to the width).
    void applyImage(int index, const QImage &image);

private:
    HtmlRichText(float maxWidth, QObject *owner, Callback callback);
    void start(const QString &html);
    void load(int index);
    void loaded(int index, const QImage &picture, bool answered);
    void applyPrepared(int index, const QImage &decoded);
    void setPicture(int imageIndex, const QImage &image, const QSizeF &size);
    void report();

    float m_maxWidth;
    Callback m_callback;
    QPointer<RichTextDocument> m_document;
    QList<QXRichModelImagePtr> m_pieces;
    QList<int> m_imageOfPiece; // piece -> index of its img tag
    QList<std::weak_ptr<HQHTTPRequestOperation>> m_operations;
    int m_pending = 0;
};
