#pragma once

#include "Platform/UI/ScrollView.h"

#include <QStringList>

class AKStepNavBar;
class KRButton;

// The step bar's delegate is its scroll view delegate; it also hears of taps on the steps.
class AKStepNavBarDelegate : public platform::ScrollViewDelegate
{
public:
    // index: the tapped step, from 0 for the first.
    virtual void didSelectItemAtIndex(AKStepNavBar *stepNavBar, int index)
    {
        Q_UNUSED(stepNavBar); Q_UNUSED(index);
    }
};

// A breadcrumb of the steps of a path, the last one being where the user is: a row of step
// buttons joined by arrows, scrolled so that the last step is in view.
class AKStepNavBar : public platform::ScrollView
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 44;
    static constexpr int kArrowWidth = 20;

    explicit AKStepNavBar(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // Rebuilds the steps unless the list is equal to the current one.
    void setItems(const QStringList &items);

    // The step buttons, in order (tag = index).
    QList<KRButton *> itemButtons() const;

    void itemTapped(KRButton *button);

private:
    QStringList m_items;
    bool m_built = false;
};
