/*
 * Declares the assistant that a track list puts beside itself, with the two interfaces it talks
 * to. The delegate receives the taps and the filter changes, while the container is an optional
 * parent screen that lends its navigation bar and may take over the filter button. The list
 * chooses local or cloud, runs the matching tab bar setup, and then switches editing on and off.
 * The assistant keeps only display state: editing, cloud, arrow direction, offset and the current
 * type.
 */
#pragma once

#include "Controls/Choices/TypeChoiceTableView.h"
#include "Platform/UI/AlertController.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ChoicePopupView;
class QToolButton;
#include "Tracks/Kit/List/TrackAssistTabBar.h"
#include "Tracks/Screens/TracksStyle.h"
class UITrackAssistObject;
namespace platform {
class BarButtonItem;
class SegmentedControl;
class ViewController;
}

// Everything a list hears from its assistant; all optional.
class UITrackAssistObjectDelegate
{
public:
    virtual ~UITrackAssistObjectDelegate() = default;
    virtual void managerItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    // The button is passed along, so the list can update its title or anchor something to it.
    virtual void sortItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void importItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void createFolderItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void addToMapItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    // Sent by the first editing button after addToMapItemToAdd(false) has changed it.
    virtual void cancelAddToMapItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void moveItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void uploadItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void deleteItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void downloadItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void collectItemClick(UITrackAssistObject *assist, QToolButton *item) {}
    virtual void cancelButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) {}
    virtual void selectedAllButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) {}
    virtual void cleaupButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) {}
    // Follows the delete question and is sent only when the user confirms.
    virtual void sureDelete(UITrackAssistObject *assist, bool sure) {}
    // Sent only when the type changes; kAllTypesMenuId means no restriction by type.
    virtual void didSelectedFilterWithId(UITrackAssistObject *assist, quint64 menuId) {}
};

// The screen that shows a list as one of its pages: its title view and the filter button go
// on its bar.
class UITrackAssistContainer
{
public:
    virtual ~UITrackAssistContainer() = default;
    // Becomes the title view in normal mode and is taken off the bar during editing.
    virtual platform::SegmentedControl *segmentControl() const = 0;
    // Called instead of opening the assistant's own popup, so the container has to pass the tap on
    // to the page it concerns.
    virtual void filterButtonClick() = 0;
};

// The bars, navigation buttons, type filter, sort texts and small alerts of a my-tracks list.
// It holds no tracks: every tap goes to the delegate.
class UITrackAssistObject : public QObject, public TypeChoiceTableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kBarHeight = TracksStyle::kBottomBarHeight;
    // The type filter's entry for every type.
    static constexpr quint64 kAllTypesMenuId = 100;

    explicit UITrackAssistObject(platform::ViewController *baseViewController, QObject *parent = nullptr);
    ~UITrackAssistObject() override;

    UITrackAssistObjectDelegate *delegate() const { return m_delegate; }
    // The delegate is not owned and not tracked. One that is destroyed before the assistant has to
    // be reset to null first.
    void setDelegate(UITrackAssistObjectDelegate *delegate) { m_delegate = delegate; }
    platform::ViewController *baseViewController() const { return m_baseViewController; }
    bool isEditting() const { return m_isEditting; }
    void setIsEditting(bool editing);
    quint64 curFiltMenuId() const { return m_curFiltMenuId; }
    // Only stores the type: no notification is sent, and an open table keeps its selection. The
    // next popup preselects it.
    void setCurFiltMenuId(quint64 id) { m_curFiltMenuId = id; }
    bool isCloud() const { return m_isCloud; }
    // Set this before setIsEditting(true), which picks the editing buttons by it, and before using
    // sortItem(). Bars that already exist are not rebuilt.
    void setIsCloud(bool cloud) { m_isCloud = cloud; }
    bool isUp() const { return m_isUp; }
    double bottomOffset() const { return m_bottomOffset; }
    // Takes effect at the next updateFrame().
    void setBottomOffset(double offset) { m_bottomOffset = offset; }

    // This and setupCloudTabBar() exclude each other: the first one to run decides the bar.
    void setupLocalTabBar();
    void setupCloudTabBar();
    void updateFrame();
    void setupNoramlNavi(bool animated);
    void setupEditingNavi(bool animated);
    void updateTitle(const QString &title);
    void updateSelectedAll(bool selectedAll, bool animated);
    void addToMapItemToAdd(bool add);
    // Even values are ascending and odd ones descending, two for each field: 0 and 1 creation
    // time, 2 and 3 name, 4 and 5 record time.
    static QString textForSortType(qint64 sortType);
    // The sort item's title: the field name without its direction.
    static QString sortTitleForSortType(qint64 sortType);
    void showFilterTableView();
    void showFilterButton();
    void cancelSelectFilter();
    void showNoSelectedAlert();
    void showNoSelectedAlertIfOnlyTrack(bool onlyTrack);
    void showAlearDelete();
    platform::ViewController *mainViewController() const;
    platform::ViewController *currentNaviController() const;
    void customerPopBack();

    QWidget *tabBarContentView() const { return m_tabBarContentView; }
    TrackAssistTabBar *normalTabBar() const { return m_normalTabBar; }
    TrackAssistTabBar *editingTabBar() const { return m_editingTabBar; }
    TypeChoiceTableView *choiceTableView() const { return m_choiceTableView; }
    // Null until a tab bar has been set up.
    QToolButton *sortItem() const;

    // Presents a plain alert over the key window's top screen.
    static platform::AlertController *presentAlert(const QString &title, const QString &message,
                                                   const QList<platform::AlertAction> &actions);

    void didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item) override;

private:
    void installFilterButton(bool up);
    TrackAssistTabBar *makeBar();

    platform::ViewController *m_baseViewController = nullptr;
    UITrackAssistObjectDelegate *m_delegate = nullptr;
    // These widgets live in the screen's view and can be destroyed with it, so they are held as
    // QPointers that turn null by themselves.
    QPointer<QWidget> m_tabBarContentView;
    QPointer<TrackAssistTabBar> m_normalTabBar;
    QPointer<TrackAssistTabBar> m_editingTabBar;
    QPointer<TypeChoiceTableView> m_choiceTableView;
    QPointer<ChoicePopupView> m_popup;
    bool m_isEditting = false;
    bool m_isCloud = false;
    bool m_isUp = false;
    double m_bottomOffset = 0;
    quint64 m_curFiltMenuId = kAllTypesMenuId;
};
