#pragma once

#include "Platform/UI/AlertController.h"

#include <QPointer>
#include <QTextBrowser>

// A read-only text view for description text: it shows only the pictures handed to its
// document, never scrolls on its own, and hands link taps to DescriptionLinks.
class OutingRichTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit OutingRichTextView(QWidget *parent = nullptr);

    // The question the last link tap asked, while it is up.
    platform::AlertController *linkQuestion() const { return m_linkQuestion; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QPointer<platform::AlertController> m_linkQuestion;
};
