#include "Platform/UI/PlainTextLabels.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>

namespace platform {
namespace {

void choosePlainText(const QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(const_cast<QWidget *>(widget));
    if (label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
}

// The application's style with one change: labels start as plain text.
class PlainTextLabelStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;

    // A label asks for its layout margins from its constructor, so it is plain before the
    // caller sets, measures or draws a text.
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_LabelLayoutItem)
            choosePlainText(widget);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    // And again before it is first shown, for a label the constructor did not reach.
    void polish(QWidget *widget) override
    {
        choosePlainText(widget);
        QProxyStyle::polish(widget);
    }
};

} // namespace

bool PlainTextLabels::isInstalled()
{
    return qApp && dynamic_cast<PlainTextLabelStyle *>(QApplication::style()) != nullptr;
}

void PlainTextLabels::install()
{
    if (!qApp || isInstalled())
        return;
    // The proxy takes the current style as its base and keeps its look, metrics and palette.
    QApplication::setStyle(new PlainTextLabelStyle(QApplication::style()));
}

} // namespace platform
