#pragma once

#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace platform {
class ViewController;
}

// Adds marks to a stored track from album photos, from texts at picked track points and from
// interest points; each addition is saved at once with the track set back to not backed up.
class TrackAddPlaceMarkHelper : public QObject, public AddMarkpointDelegate
{
    Q_OBJECT
public:
    TrackAddPlaceMarkHelper(platform::ViewController *trackViewCTr, const KorvaTrackDataPtr &trackData,
                            std::function<void()> actionAfterAddMark, QObject *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }

    void trackAddPicPlaceMarkPoint();
    void trackAddTextPlaceMarkPoint();
    void trackAddInterestPointAsPlaceMarkPoint();

    // The marks the photo import made, and how many photos it could not place.
    void didSelectPhotos(const TrackPointDataList &marks, int skipped);
    void addMarkPointViewControllerDidGeneratedNewPoint(SplitTrackViewController *screen,
                                                        const TrackPointDataPtr &mark) override;
    // Nullopt when the chooser was left without a choice.
    void didSelectPoints(const std::optional<InterestPointList> &points);

    // The marks an interest point becomes: itself without attachments, else one per file in
    // the order video, pictures, voice, each with its own copy of a local file.
    static TrackPointDataList marksFromInterestPoint(const InterestPointData &point);
    // A file the mark owns: a local file is copied; a file on the server is shared by its id.
    static std::optional<QVariantMap> resaveNewFileWithFileInfo(const KorvaFileInfoPtr &file);
    // The logged-in user becomes the creator of a track made by someone else.
    static void createrChange(KorvaTrackInfo &info);

    // The pickers that add marks, opened from a screen on a navigation stack: album photos
    // (once the library may be read) imported as marks of track, which go to done; points
    // picked along track in text-mark mode; interest points chosen several at a time, presented.
    static void pushPhotoPicker(platform::ViewController *from, const KorvaTrackDataPtr &track,
                                std::function<void(const TrackPointDataList &marks, int skipped)> done);
    static void pushTextMarkPicker(platform::ViewController *from, const KorvaTrackDataPtr &track,
                                   AddMarkpointDelegate *delegate);
    static void presentInterestPointChoice(platform::ViewController *from,
                                           std::function<void(const std::optional<InterestPointList> &points)> chosen);

private:
    // False when the store refused: the marks are taken back and the failure shown.
    bool addAndSave(const TrackPointDataList &marks);
    void returnToTrackScreen();

    QPointer<platform::ViewController> m_trackViewCTr;
    KorvaTrackDataPtr m_trackData;
    std::function<void()> m_actionBlock;
};
