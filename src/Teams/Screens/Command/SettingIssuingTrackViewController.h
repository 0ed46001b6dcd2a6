#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/Command/EffectiveTimeData.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <functional>
#include <optional>

// The track a leader publishes and how long it stays on the members' maps. It only builds
// the item; the caller sends it, shows loading and failures here and pops the screen.
class SettingIssuingTrackViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using ConfirmBlock = std::function<void(SettingIssuingTrackViewController *screen, const TeamLeaderCommandData &item)>;

    explicit SettingIssuingTrackViewController(QObject *parent = nullptr);

    void setConfirmBlock(ConfirmBlock block) { m_confirmBlock = std::move(block); }
    ConfirmBlock confirmBlock() const { return m_confirmBlock; }
    KorvaTrackInfoPtr selectedTrackInfo() const { return m_selectedTrackInfo; }
    void setSelectedTrackInfo(const KorvaTrackInfoPtr &track);
    std::optional<EffectiveTimeData> selectedTimeData() const { return m_selectedTimeData; }
    void setSelectedTimeData(const std::optional<EffectiveTimeData> &time);
    const QList<AKTableViewCellDataPtr> &cellDatas() const { return m_cellDatas; }
    AKTableViewCellDataPtr selectTrackCellData() const { return m_selectTrackCellData; }

    void confirmBtnClick();
    // The track chooser's answer; an empty list changes nothing.
    void allTrackChoiceViewController(const QList<KorvaTrackInfoPtr> &selectedTrackArray);
    void chooseTrack();
    void chooseValidity();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setupData();
    void setupViews();
    void reload();

    KorvaTrackInfoPtr m_selectedTrackInfo;
    std::optional<EffectiveTimeData> m_selectedTimeData;
    ConfirmBlock m_confirmBlock;
    QList<AKTableViewCellDataPtr> m_cellDatas;
    AKTableViewCellDataPtr m_selectTrackCellData;
    AKTableViewCellDataPtr m_timeCellData;
};

// The grey note under a publishing form, on the form's paper.
QWidget *makeIssuingFooterNote(const QString &text, int width);
