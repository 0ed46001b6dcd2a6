#pragma once

#include "Controls/Buttons/KRButton.h"

// A button whose image is a picture of the file server, by file id and size spec. The
// placeholder shows in the normal state while the picture loads, and stays when it fails.
class KRWebImageButton : public KRButton
{
    Q_OBJECT
public:
    explicit KRWebImageButton(QWidget *parent = nullptr);

    qint64 fileId() const { return m_fileId; }
    // Loads the picture of fileId at spec 0.
    void setFileId(qint64 fileId) { setFileId(fileId, 0, Normal); }
    void setFileId(qint64 fileId, int fileSpec) { setFileId(fileId, fileSpec, Normal); }
    // The file server's pictures are loaded for the normal state, the one every caller passes.
    void setFileId(qint64 fileId, int fileSpec, unsigned state);

    QImage placeholderImage() const { return m_placeholder; }
    void setPlaceholderImage(const QImage &image) { m_placeholder = image; }
    ContentMode placeholderImageContentMode() const { return m_placeholderMode; }
    void setPlaceholderImageContentMode(ContentMode mode) { m_placeholderMode = mode; }
    // The image view's mode once the picture has arrived.
    ContentMode finalImageContentMode() const { return m_finalMode; }
    void setFinalImageContentMode(ContentMode mode) { m_finalMode = mode; }

private:
    qint64 m_fileId = 0;
    QImage m_placeholder;
    ContentMode m_placeholderMode = ContentMode::Center;
    ContentMode m_finalMode = ContentMode::ScaleAspectFill;
};
