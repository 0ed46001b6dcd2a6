#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Platform/Map/Annotation.h"
#include "Platform/Map/AnnotationView.h"

#include <memory>

class QPushButton;
class SosAnnotationView;

// A sender's distress position on the map; it keeps the help record it was made from.
class SosAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;
    std::shared_ptr<AprsHelp> sosData;
};

class SosAnnotationViewDelegate
{
public:
    virtual ~SosAnnotationViewDelegate() = default;
    virtual void sosAnnotationViewClearButtonTapped(SosAnnotationView *view) { Q_UNUSED(view); }
};

// The pin with a bubble "%@的求救位置" and its clear button "清除"; the bubble shows while
// selected (and from the start, until first deselected).
class SosAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 82;

    SosAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier);

    void setupViewWithSosData(const std::shared_ptr<AprsHelp> &record);
    void setSelected(bool selected, bool animated) override;
    void setDelegate(SosAnnotationViewDelegate *delegate) { m_delegate = delegate; }
    QWidget *titleBubbleView() const { return m_titleBubbleView; }
    QPushButton *titleLabel() const { return m_titleLabel; }
    QPushButton *clearButton() const { return m_clearButton; }
    void clearButtonTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_titleBubbleView = nullptr;
    QPushButton *m_titleLabel = nullptr;
    QPushButton *m_clearButton = nullptr;
    SosAnnotationViewDelegate *m_delegate = nullptr;
};
