/*
 * Declares a table screen that is its own data source and delegate and keeps the ticks itself.
 * Ticks live in a string map keyed by row number, apart from the list of chosen marks, so the two
 * have to be kept in step. The constructor flag settles whether the screen is the deleting one.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QMap>
#include <QPointer>

class QLabel;
class QPushButton;

// The marks of one track with a check box each: the chosen ones become interest points or,
// in the deleting style, leave the track.
class AddMarkPointToInterestPointViewController : public KorvaViewController,
                                                  public platform::TableViewDataSource,
                                                  public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kBarHeight = 50;

    // The flag defaults to false, so a caller has to ask for the deleting style. It can be read
    // later through allowDelete(), but no setter is declared.
    explicit AddMarkPointToInterestPointViewController(bool allowDelete = false, QObject *parent = nullptr);
    ~AddMarkPointToInterestPointViewController() override;

    bool allowDelete() const { return m_allowDelete; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data);
    // Returned by value: adding to or removing from the result does not alter the screen's own
    // choice.
    TrackPointDataList selectArray() const { return m_selectArray; }
    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *doneButton() const { return m_doneButton; }
    QPushButton *deletePointButton() const { return m_deletePointButton; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QString rightButtonTitle();

    // The name a mark is listed and saved under.
    static QString getPointNameWithPoint(const TrackPointData &mark, const KorvaTrackData &track);

    void toggleRow(int row);
    void selectAllPoint();
    void confirmToSaveTheMarkPointsAsInterestPoint();
    void deleteSelectedPoints();
    // What "确定" of the deletion question runs.
    void deleteSelectedPointsNow();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void reloadSelectedState();
    // A row is chosen when its number as decimal text maps to exactly "y": row 3 looks up "3". A
    // missing key gives an empty string and counts as not chosen, so the map need not hold every
    // row.
    bool isSelected(int row) const { return m_theDic.value(QString::number(row)) == QLatin1String("y"); }

    bool m_allowDelete = false;
    KorvaTrackDataPtr m_trackData;
    TrackPointDataList m_array;
    QMap<QString, QString> m_theDic;
    TrackPointDataList m_selectArray;
    // QPointer becomes null by itself when the table is destroyed, so tableView() can return null
    // later on. The plain pointers below have no such protection.
    QPointer<platform::TableView> m_tableView;
    QPushButton *m_deletePointButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QLabel *m_emptyLabel = nullptr;
};
