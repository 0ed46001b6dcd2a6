#pragma once

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Choices/MultiChoiceViewController.h"
#include "Controls/Forms/CommonSettingCell.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Navigation/Screens/Guidance/VoiceBroacastAssistObject.h"

// What the application announces by speech: the master switch, GPS and position, sport data,
// the off-route warning and mark points. Every change is written to the settings at once.
class VoiceBroadcastViewController : public UIBaseTableViewController,
                                     public CommonSettingCellDelegate,
                                     public ChoiceViewControllerDelegate,
                                     public MultiChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    explicit VoiceBroadcastViewController(QObject *parent = nullptr);

    VoiceBroacastAssistObject &assistObject() { return m_assistObject; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void accessoryValueChanged(CommonSettingCell *cell, bool on) override;
    // A switch row changed as the user moves it (the cell's delegate call without the cell).
    void switchChanged(const platform::IndexPath &indexPath, bool on);
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index, const std::optional<platform::IndexPath> &indexPath) override;
    void didSelectedWithIndexset(MultiChoiceViewController *screen, const ChoiceIndexSet &indexSet) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    VoiceBroacastAssistObject m_assistObject;
};
