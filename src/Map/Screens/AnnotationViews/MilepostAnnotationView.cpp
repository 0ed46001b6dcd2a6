/*
 * Draws an annotation's title as a bordered pill whose size follows the text. The constructor and
 * setAnnotation put the title into the label and call layoutSubviews, which measures it through
 * pillSizeForTitle, resizes the view and the label alike and then announces the new placement.
 */
#include "Map/Screens/AnnotationViews/MilepostAnnotationView.h"

#include "Base/Text/TextSizing.h"

#include <QLabel>

#include <algorithm>

MilepostAnnotationView::MilepostAnnotationView(const platform::AnnotationPtr &annotation,
                                               const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(TextSizing::systemFontOfSize(kFontSize));
    m_label->setText(annotation ? annotation->title() : QString());
    layoutSubviews();
}

void MilepostAnnotationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    platform::AnnotationView::setAnnotation(annotation);
    m_label->setText(annotation ? annotation->title() : QString());
    layoutSubviews();
}

QSizeF MilepostAnnotationView::pillSizeForTitle(const QString &title)
{
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWith(title, kFontSize);
    const double h = text.height() + 4;
    // The width never falls below the height, so a short title gives a circle: text 6 by 20 gives
    // 24 by 24, text 40 by 20 gives 52 by 24.
    return {std::max(text.width() + 12, h), h};
}

void MilepostAnnotationView::layoutSubviews()
{
    const QSizeF pill = pillSizeForTitle(m_label->text());
    // The pill is centred on the point: the view is the pill.
    resize(pill.toSize());
    m_label->setGeometry(QRect(QPoint(0, 0), pill.toSize()));
    // Half the height rounds the ends fully: a pill 24 high gets a radius of 12.
    const int radius = int(pill.height() / 2);
    m_label->setStyleSheet(QStringLiteral("background: white; color: red; border: 1px solid red; border-radius: %1px;")
                               .arg(radius));
    setCenterOffset({});
    emit placementChanged();
}

void MilepostAnnotationView::paintEvent(QPaintEvent *)
{
}
