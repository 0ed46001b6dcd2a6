/*
 * Declares the helper that local and cloud interest point lists share for their bars, and the
 * interfaces through which it talks to its surroundings. A list creates the helper with itself as
 * base controller, sets the cloud flag and the delegate, and then calls the setup methods. Presses
 * come back through the delegate, while the container and filter interfaces are found by a dynamic
 * cast on the screen that shows the navigation items.
 */
#pragma once

#include "Controls/Choices/TypeChoiceTableView.h"
#include "Controls/Menus/ChoicePopupView.h"
#include "Points/Screens/PointsStyle.h"
#include "Tracks/Kit/List/TrackAssistTabBar.h"

#include <QObject>
#include <QPointer>

class ChoicePopupView;
class QToolButton;
class UIInterestPointAssistObject;
namespace platform {
class BarButtonItem;
class SegmentedControl;
class TableView;
class ViewController;
}

// What the interest point lists hear from their bars; every callback is optional.
class UIInterestPointAssistObjectDelegate
{
public:
    virtual ~UIInterestPointAssistObjectDelegate() = default;
    virtual void managerItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void createFolderItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void addPointItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void addToMapItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void cancelAddToMapItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void moveItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void uploadItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void moreItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void downloadItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void deleteItemClick(UIInterestPointAssistObject *, QToolButton *) {}
    virtual void cancelButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *) {}
    virtual void selectedAllButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *) {}
    virtual void cleaupButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *) {}
    // Sent after the user confirms the delete alert, with true; a cancelled alert sends nothing.
    virtual void sureDelete(UIInterestPointAssistObject *, bool) {}
    // Sent when the chosen menu id differs from the previous one, not on each choice.
    virtual void didSelectedFilterWithId(UIInterestPointAssistObject *, quint64) {}
};

// The screen that holds the two lists as children; its navigation items are the lists'.
class UIInterestPointAssistContainer
{
public:
    virtual ~UIInterestPointAssistContainer() = default;
    // Receives the switch itself, so the container has to read the selected segment from it: 0 is
    // local and 1 is cloud.
    virtual void segmentControlValueChange(platform::SegmentedControl *control) = 0;
    virtual void filterButtonClick() = 0;
};

// A list that answers the filter button of the navigation bar.
class UIInterestPointFilterScreen
{
public:
    virtual ~UIInterestPointFilterScreen() = default;
    virtual void filterButtonClick() = 0;
};

// The navigation items, the 49-point bottom bars, the shared alerts and the type filter menu
// of the local and the cloud interest point lists. It decides nothing: every press goes to the
// delegate, the list screen.
class UIInterestPointAssistObject : public QObject, public TypeChoiceTableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kBarHeight = PointsStyle::kBottomBarHeight;
    // The filter id a new helper starts with. It is compared with the menu ids of the type models
    // to mark the current row.
    static constexpr quint64 kAllTypesMenuId = 100;

    explicit UIInterestPointAssistObject(platform::ViewController *baseViewController);
    ~UIInterestPointAssistObject() override;

    UIInterestPointAssistObjectDelegate *delegate() const { return m_delegate; }
    // The delegate is not owned and not guarded, so it must be reset before the delegate object
    // goes away if this object lives longer.
    void setDelegate(UIInterestPointAssistObjectDelegate *delegate) { m_delegate = delegate; }
    platform::ViewController *baseViewController() const { return m_baseViewController; }
    bool isEditting() const { return m_isEditting; }
    // Changes the navigation items and the bottom bar together; use it instead of calling
    // setupEditingNavi alone, which leaves the bar and the flag as they are.
    void setIsEditting(bool editing);
    bool isCloud() const { return m_isCloud; }
    // Stores the flag and redraws nothing. Set it before the navigation items or the editing bar
    // are built, since they read it at that moment.
    void setIsCloud(bool cloud) { m_isCloud = cloud; }
    quint64 curFiltMenuId() const { return m_curFiltMenuId; }
    // Sets the filter without informing the delegate; the menu marks the matching row the next
    // time it opens.
    void setCurFiltMenuId(quint64 id) { m_curFiltMenuId = id; }
    bool isSelectedNone() const { return m_isSelectedNone; }

    void setupLocalTabBar();
    void setupCloudTabBar();
    void updateFrame();
    void setupNoramlNavi(bool animated);
    void setupEditingNavi(bool animated);
    void updateTitle(const QString &title);
    void updateRightItemWithSelectedNone(bool selectedNone, bool animated);
    void updateFilterButton();
    // True offers loading onto the map, false offers removal from it. It has no effect outside
    // local editing.
    void addToMapItemToAdd(bool add);
    void showFilterTableView();
    void showNoSelectedAlert();
    void showAlearDelete();
    static bool ishowingDeleteConfirmationForTableView(platform::TableView *tableView);

    platform::ViewController *mainViewController() const;
    platform::ViewController *currentNaviController() const;
    void customerPopBack();

    QWidget *tabBarContentView() const { return m_tabBarContentView; }
    TrackAssistTabBar *normalTabBar() const { return m_normalTabBar; }
    TrackAssistTabBar *editingTabBar() const { return m_editingTabBar; }
    TypeChoiceTableView *choiceTableView() const { return m_choiceTableView; }
    // Both are needed: the table is let go as soon as a choice or a cancel happens, while the
    // popup may still be hiding.
    bool isFilterShowing() const { return m_choiceTableView && m_popup; }

    void didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item) override;

private:
    using BarCall = void (UIInterestPointAssistObjectDelegate::*)(UIInterestPointAssistObject *, QToolButton *);
    std::function<void(QToolButton *)> send(BarCall call);
    TrackAssistTabBar *makeBar();
    void changeTabBarForEditing();

    platform::ViewController *m_baseViewController = nullptr;
    UIInterestPointAssistObjectDelegate *m_delegate = nullptr;
    // These widgets are children of the base view or of one another and can vanish with it, hence
    // the guarded pointers.
    QPointer<QWidget> m_tabBarContentView;
    QPointer<TrackAssistTabBar> m_normalTabBar;
    // Null outside editing, which is also how changeTabBarForEditing knows whether a bar must be
    // made or removed.
    QPointer<TrackAssistTabBar> m_editingTabBar;
    QPointer<TypeChoiceTableView> m_choiceTableView;
    QPointer<ChoicePopupView> m_popup;
    bool m_isEditting = false;
    bool m_isCloud = false;
    // True while the right button offers "select all", that is, while nothing is selected. It
    // serves to skip updates that change nothing.
    bool m_isSelectedNone = false;
    quint64 m_curFiltMenuId = kAllTypesMenuId;
};
