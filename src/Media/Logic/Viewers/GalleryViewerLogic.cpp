/*
 * Holds one WebImage for each id and follows their loading as their delegate. Their reports go
 * through changed(), which finds the picture's index and hands it to pictureChanged. Failures are
 * also remembered in m_failed, which decides whether progress is shown and saving allowed. Saving
 * ends in a callback, and m_saving admits one save at a time.
 */
#include "Media/Logic/Viewers/GalleryViewerLogic.h"

#include "Platform/Foundation/Localization.h"

#include <cmath>

GalleryViewerLogic::GalleryViewerLogic(const QVariantList &imageIds, HttpClientEngine *engine)
{
    for (const QVariant &id : imageIds) {
        // QVariant can convert strings to numbers as well, so strings are ruled out first and
        // reach the string constructor even when they hold only digits.
        const bool isNumber = id.typeId() != QMetaType::QString && id.canConvert<qint64>();
        auto image = isNumber ? std::make_unique<WebImage>(id.toLongLong(), engine)
                              : std::make_unique<WebImage>(id.toString());
        image->setDelegate(this);
        m_images.push_back(std::move(image));
    }
}

GalleryViewerLogic::~GalleryViewerLogic()
{
    *m_alive = false;
    // The images report to this object, so they are detached before its members are destroyed.
    for (const auto &image : m_images)
        image->setDelegate(nullptr);
}

bool GalleryViewerLogic::hasFailed(int index) const
{
    return index >= 0 && index < count() && m_failed.contains(m_images.at(std::size_t(index)).get());
}

void GalleryViewerLogic::setCurrentIndex(int index)
{
    if (index >= 0 && index < count())
        m_current = index;
}

QString GalleryViewerLogic::title() const
{
    return count() == 0 ? QString() : QStringLiteral("%1/%2").arg(m_current + 1).arg(count());
}

bool GalleryViewerLogic::showsProgress() const
{
    if (count() == 0 || hasFailed(m_current))
        return false;
    // Progress is a floating-point value, so anything within 1e-9 of 1 counts as complete.
    return std::abs(picture(m_current).progress() - 1) >= 1e-9;
}

bool GalleryViewerLogic::canSave() const
{
    if (count() == 0 || m_saving || hasFailed(m_current))
        return false;
    return !picture(m_current).image().isNull();
}

bool GalleryViewerLogic::save(std::function<void(const QString &message)> completion)
{
    if (!canSave())
        return false;
    // Set before the call, so that canSave refuses a second save and the completion can clear it
    // whenever it arrives.
    m_saving = true;
    const std::weak_ptr<bool> alive = m_alive;
    PhotoAlbum::saveToPhotoLibraryWithMetadata(
        picture(m_current).image(), QVariantMap(), saveOrigin(),
        [this, alive, completion](const QUrl &, const QString &error) {
            // The viewer may be gone when the save ends; this must come before any use of `this`.
            if (alive.expired())
                return;
            m_saving = false;
            if (completion)
                completion(error.isEmpty() ? KRLocalizedString(QStringLiteral("保存成功"))
                                           : KRLocalizedString(QStringLiteral("保存失败")));
        });
    return true;
}

int GalleryViewerLogic::indexOf(const WebImage &image) const
{
    for (std::size_t i = 0; i < m_images.size(); ++i)
        if (m_images[i].get() == &image)
            return int(i);
    return -1;
}

void GalleryViewerLogic::changed(const WebImage &image, bool progressOnly)
{
    // An image that is not in the list gives -1 and is not reported.
    const int index = indexOf(image);
    if (index >= 0 && pictureChanged)
        pictureChanged(index, progressOnly);
}

void GalleryViewerLogic::webImageDidUpdateProgress(WebImage &image, float)
{
    changed(image, true);
}

void GalleryViewerLogic::webImageDidFinishLoad(WebImage &image)
{
    // A later success clears the failure, so the picture can be saved again.
    m_failed.removeAll(&image);
    changed(image, false);
}

void GalleryViewerLogic::webImageDidFailLoad(WebImage &image)
{
    if (m_failed.contains(&image))
        return; // only the first report counts
    m_failed.append(&image);
    changed(image, false);
}
