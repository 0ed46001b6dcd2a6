#pragma once

#include "Controls/Choices/ChoiceViewController.h"
#include "Settings/Kit/CellDataTableViewController.h"

// The settings that change how maps look and behave: tile source font sizes, the location
// arrow, the compass overlay and three switches. Every choice is stored at once.
class MapSettingViewController : public CellDataTableViewController, public ChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    explicit MapSettingViewController(QObject *parent = nullptr);

    // "小指南针", "大指南针", "无叠加" for 0, 1, 2; nothing for another type.
    static QString compassText(qint64 compassType);

    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;

    double heightForHeaderInSection(platform::TableView *, int) override { return 0.001; }
    double heightForFooterInSection(platform::TableView *, int) override { return 15; }

protected:
    void viewDidLoad() override;

private:
    void setupCellData();
    void pushCompassChoice(const platform::IndexPath &indexPath);
    void push(platform::ViewController *screen, const QString &title);

    AKTableViewCellDataPtr m_compassRow;
};
