/*
 * Sets up a text browser that neither follows links nor fetches resources itself. A clicked link
 * goes to DescriptionLinks, and the alert that returns is held by a guarded pointer, which turns
 * null once the alert is destroyed.
 */
#include "Outings/Screens/Rows/OutingRichTextView.h"

#include "Outings/Screens/Rows/DescriptionLinks.h"

OutingRichTextView::OutingRichTextView(QWidget *parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    // With this off the browser stays on its text and just emits anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { m_linkQuestion = DescriptionLinks::linkTapped(link.toString()); });
}

QVariant OutingRichTextView::loadResource(int, const QUrl &)
{
    // An empty result keeps pictures named in the text from being read from disk.
    return {};
}
