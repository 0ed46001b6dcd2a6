/*
 * Declares a table form that holds a kind of selection, the interest points or coordinate
 * belonging to it and a validity, and passes finished items to a stored callback. The choosers'
 * answers come in through the didChoose methods and didSetName, and confirming starts at
 * confirmBtnClick. Uploads report back through the two InterestPointUploaderDelegate methods. The
 * setters for the limit, the callback and the published items just store their value, so whoever
 * creates the form supplies them before the user starts choosing.
 */
#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/Command/EffectiveTimeData.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Platform/Device/Location.h"
#include "Points/Services/Upload/InterestPointUploader.h"

#include <functional>
#include <optional>

// The points a leader publishes: interest points of the leader's own (up to a limit) or one
// position picked on the map or typed in and named, with a validity. It builds the items,
// backing up interest points the server does not have yet; the caller sends them, stops the
// loading overlay, shows failures here and pops the form.
class SettingIssuingPointViewController : public UIBaseTableViewController, public InterestPointUploaderDelegate
{
    Q_OBJECT
public:
    using ConfirmBlock =
        std::function<void(SettingIssuingPointViewController *screen, const QList<TeamLeaderCommandData> &items)>;
    // The values have qint64 as their base because the selection is stored and returned as a plain
    // qint64, not as the enum.
    enum SelectionType : qint64 { NothingChosen = 0, InterestPoints = 1, Position = 2 };
    static constexpr qint64 kNameMaxLength = 8;

    explicit SettingIssuingPointViewController(QObject *parent = nullptr);
    ~SettingIssuingPointViewController() override;

    qint64 pointLimitCount() const { return m_pointLimitCount; }
    // Stored as given, without clamping and without redrawing the form.
    void setPointLimitCount(qint64 count) { m_pointLimitCount = count; }
    // Returns a copy, which is an empty function until a block has been set; test it before
    // calling.
    ConfirmBlock confirmBlock() const { return m_confirmBlock; }
    void setConfirmBlock(ConfirmBlock block) { m_confirmBlock = std::move(block); }
    // The team's items already published, whose point ids a new point must not take.
    void setPublishedItems(const QList<TeamLeaderCommandData> &items) { m_publishedItems = items; }

    qint64 selectionType() const { return m_selectionType; }
    // Refers to the form's own list, so it follows later selections and must not be kept beyond
    // the life of the form. Copy it to hold on to a selection.
    const InterestPointList &interestPointDatas() const { return m_interestPointDatas; }
    platform::LocationCoordinate2D pointCoordinate() const { return m_pointCoordinate; }
    std::optional<EffectiveTimeData> selectedTimeData() const { return m_selectedTimeData; }
    const QList<AKTableViewCellDataPtr> &cellDatas() const { return m_cellDatas; }
    AKTableViewCellDataPtr nameCellData() const { return m_nameCellData; }

    // What the choosers hand back.
    void didChooseInterestPoints(const InterestPointList &points);
    void didChoosePosition(const platform::LocationCoordinate2D &coordinate);
    void didSetName(const QString &name);
    void didChooseTime(const EffectiveTimeData &time);

    void confirmBtnClick();
    void confirmPoints();
    void uploadInterestPointData(const InterestPointList &points);

    // InterestPointUploaderDelegate
    void didUploadPoint(InterestPointUploader &uploader, const InterestPointDataPtr &point) override;
    // The error is optional: a failure can arrive without one, so check it before reading.
    void interestPointUploadingFailed(InterestPointUploader &uploader, const InterestPointDataPtr &point,
                                      const std::optional<KRError> &error) override;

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
    void updateCellData();
    void reload();
    void showPointSourceSheet();
    void chooseInterestPoints();
    void pickOnMap();
    void enterCoordinates();
    void editName();
    void chooseTime();
    InterestPointList pointsWithoutServerId() const;
    InterestPointUploader &uploader();

    // Applies when the caller sets no limit of its own.
    qint64 m_pointLimitCount = 10;
    ConfirmBlock m_confirmBlock;
    // The form's own copy, so items published after setPublishedItems do not appear here until it
    // is called again.
    QList<TeamLeaderCommandData> m_publishedItems;
    QList<AKTableViewCellDataPtr> m_cellDatas;
    AKTableViewCellDataPtr m_selectCellData;
    AKTableViewCellDataPtr m_nameCellData;
    AKTableViewCellDataPtr m_timeCellData;
    qint64 m_selectionType = NothingChosen;
    InterestPointList m_interestPointDatas;
    // The starting value 0, 0 is itself a valid place on the map, so the coordinate alone cannot
    // tell whether a position was chosen; m_selectionType starts as NothingChosen for that.
    platform::LocationCoordinate2D m_pointCoordinate{0, 0};
    std::optional<EffectiveTimeData> m_selectedTimeData;
    bool m_uploaderTaken = false;
};
