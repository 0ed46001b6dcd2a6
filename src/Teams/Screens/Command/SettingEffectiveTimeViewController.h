/*
 * A single-choice list whose rows are built when first needed and whose result leaves through a
 * block. The chosen item is passed by reference together with the screen, so a receiver that needs
 * it later keeps a copy.
 */
#pragma once

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/Command/EffectiveTimeData.h"

#include <QPointer>

#include <functional>
#include <optional>

// The validity of a published track or point: preset durations and a custom number of hours.
// The caller sets the navigation title and the current choice, and hears the new one.
class SettingEffectiveTimeViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using SelectedTimeBlock = std::function<void(SettingEffectiveTimeViewController *screen, const EffectiveTimeData &chosen)>;

    explicit SettingEffectiveTimeViewController(QObject *parent = nullptr);

    const QList<EffectiveTimeData> &items();
    // Neither marks a row nor reloads the table, so call it before setSelectedTimeData(), which
    // marks the list held at that moment. The custom row must come last.
    void setItems(const QList<EffectiveTimeData> &items) { m_items = items; }
    std::optional<EffectiveTimeData> selectedTimeData() const { return m_selectedTimeData; }
    void setSelectedTimeData(const std::optional<EffectiveTimeData> &current);
    SelectedTimeBlock selectedTimeBlock() const { return m_selectedTimeBlock; }
    void setSelectedTimeBlock(SelectedTimeBlock block) { m_selectedTimeBlock = std::move(block); }

    // The custom-hours alert while it is up.
    QXMultilineAlertView *customAlert() const { return m_customAlert; }
    void otherButtonClickedOnAlertView(QXMultilineAlertView *alert);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void choose(const EffectiveTimeData &chosen);
    void showCustomAlert();

    // Empty until items() runs, which tells a list not yet built from one that was set without
    // rows.
    std::optional<QList<EffectiveTimeData>> m_items;
    std::optional<EffectiveTimeData> m_selectedTimeData;
    SelectedTimeBlock m_selectedTimeBlock;
    // Turns null when the alert is destroyed, so customAlert() does not return a dangling pointer.
    QPointer<QXMultilineAlertView> m_customAlert;
};
