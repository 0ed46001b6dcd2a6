/*
 * Combines a table screen with the delegate of a choice screen, so one object both draws the menu
 * and receives the picked format. The row list is cached in the object, and the table callbacks,
 * performAction() and didSelectedAtIndex() look rows up in it by number. Row, header and footer
 * heights are fixed and don't depend on the content.
 */
#pragma once

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"

#include <QVariantList>

#include <optional>

// The more-settings menu: track lines, map, coordinate format and photo and video settings.
// It stores the coordinate format itself.
class MoreSettingViewController : public UIBaseTableViewController, public ChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    explicit MoreSettingViewController(QObject *parent = nullptr);

    // Loaded on first use from the resource "MoreSetting".
    const QVariantList &items();
    // Uses only the row of the path; the section is ignored.
    void performAction(const platform::IndexPath &indexPath);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.001; }
    double heightForFooterInSection(platform::TableView *, int) override { return 15; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void push(platform::ViewController *screen, const QString &title);
    // No value means not loaded yet, which differs from a loaded but empty list.
    std::optional<QVariantList> m_items;
};
