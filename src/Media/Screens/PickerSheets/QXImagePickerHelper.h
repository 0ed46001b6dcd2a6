#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {
class AlertController;
class ViewController;
}

// The "图片来源" sheet: the camera (our own camera screen, photos only) or the local albums
// (the picker for several photos), handing back the photos. The helper made by the last call
// is kept until the next call replaces it, so that it outlives its sheet and pickers.
class QXImagePickerHelper : public QObject
{
    Q_OBJECT
public:
    using SelectionBlock = std::function<void(const QList<QImage> &photos)>;

    // `allowsEditing` has no effect; it is taken for the callers that pass it.
    static QXImagePickerHelper *showLibraryPickerInViewController(platform::ViewController *viewController,
                                                                  quint32 countLimit, bool allowsEditing,
                                                                  SelectionBlock completion);
    // The helper of the last call, while it lives.
    static QXImagePickerHelper *current();

    ~QXImagePickerHelper() override;

    quint32 countLimit() const { return m_countLimit; }
    SelectionBlock selectionBlock() const { return m_selectionBlock; }
    platform::ViewController *backViewController() const;
    platform::AlertController *actionSheet() const;

    void show();
    void gotoCameraToTakePhoto();
    void gotoAlbumeToGetPic();

private:
    explicit QXImagePickerHelper(QObject *parent = nullptr);
    platform::ViewController *presenter() const;

    quint32 m_countLimit = 0;
    QPointer<platform::AlertController> m_actionSheet;
    SelectionBlock m_selectionBlock;
    QPointer<platform::ViewController> m_backViewController;
};
