#pragma once

#include "Media/Services/Picker/PhotoAlbum.h"
#include "Media/Services/Viewers/WebImage.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class HttpClientEngine;

// The decisions of the gallery of server pictures, without widgets: one picture per page, the
// pictures that failed, the title and arrows of the current page, and whether it can be saved.
// The screen hears what changed through pictureChanged.
class GalleryViewerLogic : public WebImageLoadDelegate
{
public:
    // Numbers are file ids, downloaded through engine (without one they are never fetched),
    // anything else a local path.
    explicit GalleryViewerLogic(const QVariantList &imageIds, HttpClientEngine *engine = nullptr);
    ~GalleryViewerLogic() override;

    int count() const { return int(m_images.size()); }
    WebImage &picture(int index) const { return *m_images.at(std::size_t(index)); }
    bool hasFailed(int index) const;

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QString title() const; // "2/5"
    bool leftArrowEnabled() const { return m_current != 0; }
    bool rightArrowEnabled() const { return m_current + 1 != count(); }
    bool stripShown() const { return count() >= 2; }
    // The current page's progress label: shown while its picture is neither in nor failed.
    bool showsProgress() const;

    // A page is saved only with a picture of its own: a failed one, or one still without any
    // image, has nothing the album could take.
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    // The album copy carries the current position only when the user chose so.
    void setSavesPosition(bool saves) { m_savesPosition = saves; }
    PhotoAlbum::Origin saveOrigin() const
    {
        return m_savesPosition ? PhotoAlbum::Origin::TakenInApp : PhotoAlbum::Origin::Picked;
    }
    // Writes the current picture to the album; false, with nothing started, when it cannot be
    // saved or a save runs. The completion gets the text to show.
    bool save(std::function<void(const QString &message)> completion);

    // index, and whether only the progress changed.
    std::function<void(int index, bool progressOnly)> pictureChanged;

    // WebImageLoadDelegate
    void webImageDidUpdateProgress(WebImage &image, float progress) override;
    void webImageDidFinishLoad(WebImage &image) override;
    void webImageDidFailLoad(WebImage &image) override;

private:
    int indexOf(const WebImage &image) const;
    void changed(const WebImage &image, bool progressOnly);

    std::vector<std::unique_ptr<WebImage>> m_images;
    QList<const WebImage *> m_failed;
    int m_current = 0;
    bool m_saving = false;
    bool m_savesPosition = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
