#pragma once

#include "Controls/Views/BottomClickView.h"
#include "Platform/Map/Annotation.h"
#include "Platform/UI/CollectionView.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// The marker of one found place; the selection marker is a separate one with isSelect set.
class SearchResultAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;
    qint64 num() const { return m_num; }
    void setNum(qint64 num) { m_num = num; }
    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool select) { m_isSelect = select; }

private:
    qint64 m_num = 0;
    bool m_isSelect = false;
};

using SearchResultAnnotationPtr = std::shared_ptr<SearchResultAnnotation>;

// The floating bar over the results map: a back arrow, the search text and a close button.
class CustomSearchView : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit CustomSearchView(QWidget *parent = nullptr);

    QString searchTitle() const { return m_searchTitle; }
    void setSearchTitle(const QString &title);
    QString rightBtnTitle() const { return m_rightBtnTitle; }
    void setRightBtnTitle(const QString &title);
    void setLeftBtnActionBlock(Action action) { m_leftBtnActionBlock = std::move(action); }
    void setSearchTileActionBlock(Action action) { m_searchTileActionBlock = std::move(action); }
    void setRightBtnActionBlock(Action action) { m_rightBtnActionBlock = std::move(action); }

    QPushButton *leftBtn() const { return m_leftBtn; }
    QPushButton *searchTieleLab() const { return m_searchTieleLab; }
    QPushButton *rightBtn() const { return m_rightBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutSubviews();

    QString m_searchTitle;
    QString m_rightBtnTitle;
    Action m_leftBtnActionBlock;
    Action m_searchTileActionBlock;
    Action m_rightBtnActionBlock;
    QPushButton *m_leftBtn = nullptr;
    // A flat button so that a tap on the text is a tap on the title.
    QPushButton *m_searchTieleLab = nullptr;
    QPushButton *m_rightBtn = nullptr;
};

// The card of one place under the results map: its name, coordinate and distance, a share
// button and the bar of actions. Actions without a callback are not offered.
class SearchLocationInfoCell : public platform::CollectionViewCell, public BottomClickViewDelegate
{
    Q_OBJECT
public:
    using PlaceAction = std::function<void(const PlaceInfo &place)>;

    explicit SearchLocationInfoCell(QWidget *parent = nullptr);

    const PlaceInfo &placeInfo() const { return m_placeInfo; }
    void setPlaceInfo(const PlaceInfo &place);
    void setShareBlock(PlaceAction action) { m_shareBlock = std::move(action); }
    void setGotoBlock(PlaceAction action) { m_gotoBlock = std::move(action); }
    void setInterestBlock(PlaceAction action) { m_InterestBlock = std::move(action); }
    void setSearchArroundBlock(PlaceAction action) { m_searchArroundBlock = std::move(action); }
    // Builds the action bar from the callbacks set; call after setting them.
    void refreshActions();

    QLabel *titleLab() const { return m_titleLab; }
    QLabel *coorLab() const { return m_coorLab; }
    QLabel *distanceLab() const { return m_distanceLab; }
    QPushButton *shareBtn() const { return m_shareBtn; }
    BottomClickView *bottomView() const { return m_bottomView; }
    // Which action each item of the bar runs, in order (0 go there, 1 interest point, 2 around).
    const QList<int> &bottomActions() const { return m_bottomActions; }

    void bottomClickView(BottomClickView *view, int index) override;

    // The user's coordinate text for a place, as the card and the share name show it.
    static QString coordinateText(const PlaceInfo &place);
    // "距离我%@,%@%@%@" filled in; the distance in metres from the user's fix, or "--" without one.
    static QString distanceText(const PlaceInfo &place, QString *distancePart = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutViews();

    PlaceInfo m_placeInfo;
    PlaceAction m_shareBlock;
    PlaceAction m_gotoBlock;
    PlaceAction m_InterestBlock;
    PlaceAction m_searchArroundBlock;
    QLabel *m_titleLab = nullptr;
    QLabel *m_coorLab = nullptr;
    QLabel *m_distanceLab = nullptr;
    QPushButton *m_shareBtn = nullptr;
    BottomClickView *m_bottomView = nullptr;
    QList<int> m_bottomActions;
};
