#pragma once

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewController.h"
#include "Points/Screens/List/NewCloudInterestPointViewController.h"
#include "Points/Screens/List/NewLocalInterestPointViewController.h"
#include "Points/Screens/List/UIInterestPointAssistObject.h"

#include <QPointer>

// The interest points of the me page: the local list and, for a logged-in user, the cloud
// list, switched by the segmented control in the navigation bar that the lists put there.
class MainInterestPointViewController : public platform::ViewController, public UIInterestPointAssistContainer
{
    Q_OBJECT
public:
    explicit MainInterestPointViewController(QObject *parent = nullptr);
    ~MainInterestPointViewController() override;

    NewLocalInterestPointViewController *localPage() const { return m_local; }
    NewCloudInterestPointViewController *cloudPage() const { return m_cloud; }
    platform::ViewController *currentViewController() const { return m_current; }

    void segmentControlValueChange(platform::SegmentedControl *control) override;
    void filterButtonClick() override;
    // Shows the list of the segment: 0 local, 1 cloud (asks to log in first when nobody is).
    void showPage(int index);

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void place(platform::ViewController *page);

    QPointer<NewLocalInterestPointViewController> m_local;
    QPointer<NewCloudInterestPointViewController> m_cloud;
    QPointer<platform::ViewController> m_current;
};
