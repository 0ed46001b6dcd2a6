#include "Controls/RichText/TextViewHtml.h"

#include "Controls/RichText/HtmlRichText.h"
#include "Platform/UI/ViewUtilities.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>

#include <cmath>

namespace {
constexpr const char *kHtmlProperty = "pendariHtmlString";
constexpr const char *kParseName = "pendariHtmlParse";
} // namespace

QString TextViewHtml::htmlString(const QTextEdit *view)
{
    return view ? view->property(kHtmlProperty).toString() : QString();
}

void TextViewHtml::setHtmlString(QTextEdit *view, const QString &html)
{
    if (!view || (view->property(kHtmlProperty).isValid() && htmlString(view) == html))
        return;
    view->setProperty(kHtmlProperty, html);
    paserHtml(view);
}

void TextViewHtml::paserHtml(QTextEdit *view)
{
    const QString html = htmlString(view);
    if (!view || html.isEmpty())
        return;
    // The earlier parse goes, and its downloads with it.
    if (auto *old = view->findChild<HtmlRichText *>(QLatin1String(kParseName), Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        old->deleteLater();
    }
    const qreal margin = view->document()->documentMargin();
    const float width = float(platform::kDefaultWindowSize.width() - 30 - 2 * margin);
    QPointer<QTextEdit> weak(view);
    HtmlRichText *parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
        html, width, view, [weak](QTextDocument *document, const QList<QXRichModelImagePtr> &) {
            if (!weak)
                return;
            if (weak->document() == document) {
                weak->viewport()->update();
                return;
            }
            // The view owns what it shows, so the document lives exactly as long as the view;
            // the one it showed before goes. The editor's own first document is deleted by the
            // editor during setDocument, hence the guard.
            const QPointer<QTextDocument> previous = weak->document();
            document->setParent(weak);
            weak->setDocument(document);
            if (previous && previous->parent() == weak && previous != document)
                previous->deleteLater();
        });
    if (parse)
        parse->setObjectName(QLatin1String(kParseName));
}

QPointF TextViewHtml::selectedOrigin(const QTextEdit *view)
{
    const qreal margin = view->document()->documentMargin();
    const int start = view->textCursor().selectionStart();
    if (start <= 0)
        return {margin, margin};
    // The top of the line the selection starts on, in document coordinates.
    QTextCursor cursor(view->document());
    cursor.setPosition(start);
    const int top = view->cursorRect(cursor).top() + view->verticalScrollBar()->value();
    return {margin, std::ceil(qreal(top))};
}
