#pragma once

#include "Controls/Choices/SearchOptionPopupView.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Tracks/Screens/Discover/CloudTrackResultsTable.h"
#include "Navigation/Services/SearchHistory/SearchStartEndModel.h"
#include "Tracks/Screens/Discover/SearchTrackCell.h"

#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;
namespace platform { class BarButtonItem; }

// The cloud tracks between a start and an end point, or around the one point given, ten a
// page, with a track type filter; the results open on the map as a start and end search.
class StartEndResultViewController : public CloudTrackResultsViewController,
                                     public SearchOptionPopupViewDelegate,
                                     public SearchOptionViewDataSouce,
                                     public SearchOptionViewDelegate,
                                     public SearchTrackCellDelegate
{
    Q_OBJECT
public:
    // Set once the first-use hint over the map button was shown.
    static inline const QString kGuideKey = QStringLiteral("kGuideTapToSeeMap");

    StartEndResultViewController(const std::optional<SearchStartEndModel> &startPoint,
                                 const std::optional<SearchStartEndModel> &endPoint, QObject *parent = nullptr);
    ~StartEndResultViewController() override;

    // The tracks around one place, for the screens that offer "周边轨迹" for a location: the
    // place is the end point (named by its address, or by its coordinate with the address
    // "位置坐标" when the address is empty), grouped style, titled "周边轨迹".
    static StartEndResultViewController *nearbyTracksAround(const platform::LocationCoordinate2D &coordinate,
                                                            const QString &address);

    const std::optional<SearchStartEndModel> &startPointModel() const { return m_start; }
    const std::optional<SearchStartEndModel> &endPointModel() const { return m_end; }
    qint64 trackType() const { return m_trackType; }
    QLabel *tipsLb() const { return m_tipsLb; }
    QPushButton *mapButton() const { return m_mapButton; }
    platform::BarButtonItem *typeBtn() const { return m_typeBtn; }
    SearchOptionView *optionView() const { return m_optionView; }

    QString tipsString() const;
    void startToSearch();
    void searchTrackByKeyAtPage(quint64 page) override;
    void searchTrackByStartAndEndPositionResponseItems(const QList<KorvaTrackInfoPtr> &items, quint64 currentPage);
    void responseWithErrorType(qint32 errorType, const QString &errMsg, quint64 page);
    QVariantMap searchParameter() const;
    void selectType();
    void mapButtonClick();
    // The first-use hint that the map button opens the results on the map, once per installation.
    void showGuide();
    QWidget *guideView() const { return m_guideView; }

    QVariantList itemsWithType(SearchOptionView *view, qint8 optionType) override;
    void searchOptionViewDidChoose(SearchOptionView *view, qint8 optionType, const QVariant &item, const QString &title) override;
    void searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *) override { m_popupShown = false; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // The creator's name in a row opens that user's home.
    void searchTrackCellUserButtonClick(SearchTrackCell *cell, QPushButton *button) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void updateMapButton();
    static platform::LocationCoordinate2D coordinateOf(const std::optional<SearchStartEndModel> &point);

    std::optional<SearchStartEndModel> m_start;
    std::optional<SearchStartEndModel> m_end;
    qint64 m_trackType = 0;
    bool m_popupShown = false;
    QPointer<QLabel> m_tipsLb;
    QPointer<QPushButton> m_mapButton;
    QPointer<platform::BarButtonItem> m_typeBtn;
    QPointer<SearchOptionPopupView> m_popupView;
    QPointer<SearchOptionView> m_optionView;
    QPointer<QWidget> m_guideView;
};
