#pragma once

#include "Platform/UI/ActivityIndicatorView.h"

#include <QColor>
#include <QHash>
#include <QPushButton>

class QLabel;

// A button that, while in progress, covers its title with an in-progress text and a small
// spinner. The in-progress text and colour are the title and title colour of state 8.
class ProgressButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kProgressState = 8;
    static constexpr int kLabelTag = 1;
    static constexpr int kIndicatorTag = 2;

    explicit ProgressButton(QWidget *parent = nullptr);

    // Per-state titles: 0 normal, 8 in progress; a state without its own uses the normal one.
    void setTitle(const QString &title, int state);
    QString titleForState(int state) const;
    void setTitleColor(const QColor &color, int state);
    QColor titleColorForState(int state) const;

    bool inProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress);
    QLabel *progressLabel() const;
    platform::ActivityIndicatorView *progressIndicator() const;
    void setActivityIndicatorViewStyle(platform::ActivityIndicatorView::Style style);
    void layoutIndicatorView();

    // The standard hit test, with a hit on the in-progress look answered by the button.
    QWidget *hitTest(const QPoint &point);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpView(bool inProgress);
    bool m_inProgress = false;
    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
};
