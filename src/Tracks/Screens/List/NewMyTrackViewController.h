#pragma once

#include "Platform/UI/ViewController.h"
#include "Tracks/Screens/List/UITrackAssistObject.h"

#include <QPointer>

#include "Controls/Overlays/GuideMainView.h"
class NewLocalTrackViewController;
namespace platform {
class SegmentedControl;
}

// "我的轨迹": the local list of the top folder, the cloud tracks and the albums under one bar,
// switched by a segmented control in the title area; the cloud pages need a login. Shows a
// one-time guide offering automatic backup while the user has local tracks.
class NewMyTrackViewController : public platform::ViewController, public UITrackAssistContainer
{
    Q_OBJECT
public:
    explicit NewMyTrackViewController(QObject *parent = nullptr);
    ~NewMyTrackViewController() override;

    // Pushed in the place of replaced on its navigation stack.
    static void popWithReplaceViewController(platform::ViewController *replaced);

    platform::SegmentedControl *segmentControl() const override { return m_segmentControl; }
    void filterButtonClick() override;
    platform::ViewController *currentViewController() const { return m_currentViewController; }
    NewLocalTrackViewController *localPage() const;
    quint64 trackCount() const { return m_trackCount; }
    void setTrackCount(quint64 count) { m_trackCount = count; }
    GuideMainView *guideView() const { return m_guideView; }

    void segmentControlValueChange(int index);
    void updateFilterButton();
    void tryLogin();
    void showGuide();
    void turnOnAutoBackupButtonTapped();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    platform::SegmentedControl *m_segmentControl = nullptr;
    QPointer<platform::ViewController> m_currentViewController;
    QPointer<GuideMainView> m_guideView;
    quint64 m_trackCount = 0;
};
