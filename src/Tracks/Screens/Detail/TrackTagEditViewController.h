/*
 * Declares a screen that acts as data source and delegate of its own collection view and as
 * receiver of the hot tag request. An opener gives it a track or a plain tag list, sets a block
 * and shows it; when the block runs, the result can be read back. The track should be set before
 * the view loads, because its type decides which hot tags are read and requested.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/Detail/TrackTagCollectionViewCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

// The tags of a track: the chosen ones (a tap removes one), the hot tags of the track's type
// (a tap adds one; fetched from the server and remembered per type) and a field for a new tag.
// "确定" hands the chosen tags back; the opener stores the track.
class TrackTagEditViewController : public KorvaViewController,
                                   public TrackAssistObjectDelegate,
                                   public platform::CollectionViewDataSource,
                                   public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    explicit TrackTagEditViewController(QObject *parent = nullptr);
    ~TrackTagEditViewController() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KorvaTrackInfoPtr &info);
    QStringList tagArray() const { return m_tagArray; }
    // Replaces the chosen tags just as setTrackInfo does, so the later of the two calls decides
    // what is shown.
    void setTagArray(const QStringList &tags);
    QStringList selectedTags() const { return m_selectedTags; }
    QStringList hotTags() const { return m_hotTags; }
    // Filled only on saving: empty means either that nothing was saved or that no tag was left.
    QStringList retuernSelectedTagArray() const { return m_retuernSelectedTagArray; }
    // Runs after the screen has been told to pop, and may be left unset.
    void setDidSaveBlock(std::function<void()> block) { m_didSaveBlock = std::move(block); }
    QLineEdit *textField() const { return m_textField; }
    platform::CollectionView *collectionView() const { return m_collectionView; }

    void saveTheTrackInfo();
    void textFieldEndEdit();

    static QString cacheKeyForTrackType(qint8 type);
    static void cacheHotTags(const QStringList &tags, qint8 type);
    static QStringList hotTagsFromCacheByTrackType(qint8 type);

    // The reply to the request made in viewDidLoad; a missing or empty list changes nothing.
    void getRouteTags(TrackAssistObject &object, const std::optional<QStringList> &tags,
                      const NetworkAssistResponse &response) override;

    int numberOfSectionsInCollectionView(platform::CollectionView *collectionView) override;
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QWidget *viewForSupplementaryElementOfKind(platform::CollectionView *collectionView, const QString &kind,
                                               const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF referenceSizeForHeaderInSection(platform::CollectionView *collectionView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    // Without a track the type is 0, which then serves for both the request and the stored tags.
    qint8 trackType() const { return m_trackInfo ? m_trackInfo->trackType() : 0; }

    KorvaTrackInfoPtr m_trackInfo;
    // The list as it was passed in, not changed by edits; setTagArray compares against it.
    QStringList m_tagArray;
    // The working list behind section 0; the field and the hot tags add a tag only when it is not
    // yet in it.
    QStringList m_selectedTags;
    QStringList m_hotTags;
    QStringList m_retuernSelectedTagArray;
    std::function<void()> m_didSaveBlock;
    // Owned here and given this screen as delegate, so it must not outlive it.
    std::unique_ptr<TrackAssistObject> m_assistObject;
    // Both widgets are children of the view, which may be destroyed before the controller; the
    // pointers then turn null.
    QPointer<QLineEdit> m_textField;
    QPointer<platform::CollectionView> m_collectionView;
};
