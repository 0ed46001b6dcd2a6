#pragma once

#include "Controls/Cells/AKDetailImageCellData.h"
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Choices/ChoiceViewController.h"
#include "Settings/Kit/CellDataTableViewController.h"

// The my-location arrow: the default arrow, whether to switch to a moving arrow while moving,
// and that moving arrow. The maps observe the three settings and draw the chosen image.
class ArrowSettingViewController : public CellDataTableViewController, public ChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    explicit ArrowSettingViewController(QObject *parent = nullptr);
    ~ArrowSettingViewController() override;

    // The image of arrow type 0, 1 or 2 of its list; null for another type.
    static QImage arrowImage(bool moving, qint64 type);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setupCellData();
    void pushChoice(bool moving, const platform::IndexPath &indexPath);
    static void setArrowImage(AKDetailImageCellData &row, bool moving, qint64 type);

    std::shared_ptr<AKDetailImageCellData> m_defaultRow;
    std::shared_ptr<AKDetailImageCellData> m_movingRow;
    std::shared_ptr<AKSwitchCellData> m_movingSwitch;
    quint64 m_settingObserver = 0;
};
