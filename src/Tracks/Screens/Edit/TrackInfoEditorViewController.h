#pragma once

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/UI/TableView.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class TrackInfoEditorViewController;

class TrackInfoEditorViewControllerDelegate
{
public:
    virtual ~TrackInfoEditorViewControllerDelegate() = default;
    virtual void didSaveTrack(TrackInfoEditorViewController *, const KorvaTrackInfoPtr &) {}
};

// Names, places, type, privacy, tags, description and extra marks of one track. A new track
// (a finished recording, a drawn route, a sport record) is written once on "确定"; a stored
// track is written after every edit and saved again on the way back.
class TrackInfoEditorViewController : public KorvaViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public KRGeoCodeSearchDelegate,
                                      public AddMarkpointDelegate
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const KorvaTrackInfoPtr &info, bool saved)>;
    static constexpr int kNameMaxLength = 50;
    static constexpr int kDescriptionMaxLength = 5000;

    explicit TrackInfoEditorViewController(QObject *parent = nullptr);
    ~TrackInfoEditorViewController() override;

    // The editor the recorder's stop flow and the other new-track openers present; the
    // completion hears (track, saved). savesStoppedRecording: the track is the recording that
    // has just stopped, so it may take the place of the stored track that recording continued.
    static platform::ViewController *makeEditor(const KorvaTrackDataPtr &data, TrackInfoEditCompletion completion,
                                                bool savesStoppedRecording);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    bool editingTrack() const { return m_editingTrack; }
    void setEditingTrack(bool editing) { m_editingTrack = editing; }
    TrackInfoEditorViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(TrackInfoEditorViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setCompletionBlock(CompletionBlock block) { m_completionBlock = std::move(block); }
    bool savesStoppedRecording() const { return m_savesStoppedRecording; }
    void setSavesStoppedRecording(bool saves) { m_savesStoppedRecording = saves; }

    KorvaTrackInfoPtr changedTrackInfo();
    QStringList changedPropertyArray() const { return m_changedPropertyArray; }
    TrackPointDataList markPointsToAdd() const { return m_markPointsToAdd; }
    bool trackNameEditedManualy() const { return m_trackNameEditedManualy; }
    platform::TableView *tableView() const { return m_tableView; }
    AKTableViewCellDataPtr cellDataAt(const platform::IndexPath &indexPath) const;
    QList<QList<AKTableViewCellDataPtr>> tableViewDataSource() const { return m_tableViewDataSource; }

    // ---- editing
    void openRow(const platform::IndexPath &indexPath);
    // Sets one property on the working copy and does what every edit does after it.
    void applyEdit(const QString &property, const std::function<void(KorvaTrackInfo &)> &set,
                   const platform::IndexPath &indexPath);
    void setPublic(bool on);
    // False when the stored track refused them (the failure is shown; they stay to add).
    [[nodiscard]] bool addMarkPoints(const TrackPointDataList &marks);
    void resolveCoordinate(const platform::LocationCoordinate2D &coordinate, bool isStartPoint);
    // The name made of the two places and today's date; empty when a city is missing.
    static QString composedName(const KRAddressComponent &start, const KRAddressComponent &end, const QString &date);
    static QList<qint8> offeredTrackTypes();

    // ---- saving and leaving
    bool saveNewTrack();
    void saveTheTrackInfo();
    void cancelButtonTapped();
    void cancelSaveTapped();
    void dismissViewController();
    void addExpForNewTrackAndMarkPoint();
    bool navigationControllerShouldPopBack() override;

    // ---- answers
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    void addMarkPointViewControllerDidGeneratedNewPoint(SplitTrackViewController *screen,
                                                        const TrackPointDataPtr &mark) override;
    void didSelectPoints(const std::optional<InterestPointList> &points);
    void didSelectPhotos(const TrackPointDataList &marks, int skipped);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void buildTableViewDataSource();
    void reloadRow(const platform::IndexPath &indexPath);
    void editText(const platform::IndexPath &indexPath, const QString &title, const QString &property);
    void editType();
    void editTags();
    void editDescription();
    void addPhotoMarks();
    void addTextMarks();
    void addInterestPointMarks();
    // Stores a stored track's edit at once; false, with "保存失败" shown, when refused.
    bool writeIfEditing();
    bool isPresented() const;
    void replaceContinuedRecordingTrack(KorvaTrackInfo &info);
    void finishWithSaved(bool saved);

    KorvaTrackDataPtr m_trackData;
    bool m_editingTrack = false;
    // A stored track's last edit was refused: the store still holds the values before it.
    bool m_editNotStored = false;
    bool m_savesStoppedRecording = false;
    TrackInfoEditorViewControllerDelegate *m_delegate = nullptr;
    CompletionBlock m_completionBlock;
    KorvaTrackInfoPtr m_changedTrackInfo;
    QStringList m_changedPropertyArray;
    TrackPointDataList m_markPointsToAdd;
    // Photos copied for the marks of a track that is not stored yet.
    QStringList m_unsavedPhotoCopies;
    bool m_trackNameEditedManualy = false;
    std::optional<KRAddressComponent> m_startAddress;
    std::optional<KRAddressComponent> m_endAddress;
    bool m_resolvingStart = true;
    quint64 m_pendingRequestId = 0;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    QList<QList<AKTableViewCellDataPtr>> m_tableViewDataSource;
    QPointer<platform::TableView> m_tableView;
    std::shared_ptr<TrackDataManager> m_trackMnanger;
    // The completion is told once, whichever way the screen is left.
    bool m_finished = false;
};
