#pragma once

#include "Controls/Style/KitFonts.h"
#include "Platform/Map/AnnotationView.h"

class QLabel;

// A kilometre post: the annotation's title in a red-bordered white pill centred on the point.
class MilepostAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Title);

    MilepostAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                           QWidget *parent = nullptr);

    void setAnnotation(const platform::AnnotationPtr &annotation) override;
    QLabel *label() const { return m_label; }
    // The pill's size for a title: max(text width + 12, text height + 4) by text height + 4.
    static QSizeF pillSizeForTitle(const QString &title);
    void layoutSubviews();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
