#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/CollectionView.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// "活动说明": the outing description as rich text with pictures, helped by statement templates.
// The text goes back through editedHandle: (text, true) as the new description, (the unchanged
// text, false) when the user chose not to keep the changes.
class QXHtmlContentEditViewController : public KorvaViewController,
                                        public platform::CollectionViewDataSource,
                                        public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    using EditedHandle = std::function<void(const QTextDocumentFragment &content, bool edited)>;
    // Picks up to `limit` photos and hands back their files; default the photo source sheet route.
    using PhotoPicker = std::function<void(QXHtmlContentEditViewController *screen, int limit,
                                           std::function<void(const QStringList &paths)> picked)>;

    static constexpr int kMaxPhotoCount = 10;

    // The description as HTML (may be empty); read into the text view when the view is built.
    QXHtmlContentEditViewController(const QString &htmlString, EditedHandle editedHandle, QObject *parent = nullptr);
    // An already edited description, shown unchanged.
    QXHtmlContentEditViewController(const QTextDocumentFragment &attributedContent, EditedHandle editedHandle,
                                    QObject *parent = nullptr);
    ~QXHtmlContentEditViewController() override;

    static QFont defaultTitleFont();
    static QColor defaultTitleColor();
    static QFont defaultContentFont();
    static QColor defaultContentColor();
    // UTF-16 units with each picture counting as one.
    static int contentLength(const QTextDocumentFragment &text);

    QString htmlString() const { return m_htmlString; }
    void setHtmlString(const QString &html);
    QTextDocumentFragment attributedContent() const { return m_attributedContent; }
    void setAttributedContent(const QTextDocumentFragment &content);
    void setPhotoPicker(PhotoPicker picker) { m_photoPicker = std::move(picker); }

    QTextEdit *textView() const { return m_textView; }
    QLabel *textPlaceHolder() const { return m_textPlaceHolder; }
    bool isSaveEnabled();
    // The tools in one row: item 0 the templates, item 1 the photos.
    platform::CollectionView *toolBar() const { return m_toolBar; }
    // The text view's text as it stands.
    QTextDocumentFragment currentText() const;

    void saveAttributedString();
    bool navigationControllerShouldPopBack() override;
    void modelButtonDidPressed();
    void photoButtonDidPressed();
    // Templates (each "title"/"content") inserted at the cursor as the template list hands them.
    void insertTextModels(const QList<QVariantMap> &models);
    // Picture files inserted at the cursor, each reduced to the shorter-side limit.
    void insertPhotos(const QStringList &paths);
    void textViewDidChange();
    void refreshTextViewPlaceHolder();
    void hideKeyBoard();

    // The tool bar's items; selecting one deselects it and runs its tool.
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    // 200 on screens at most 320 wide, else 360.
    double shorterSideLimit() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handBack(const QTextDocumentFragment &content, bool edited);
    void refreshSaveButton();
    void layoutContent();

    QString m_htmlString;
    QTextDocumentFragment m_attributedContent;
    EditedHandle m_editedHandle;
    PhotoPicker m_photoPicker;
    QPointer<QWidget> m_contentView;
    QPointer<QTextEdit> m_textView;
    QPointer<QLabel> m_textPlaceHolder;
    QPointer<QLabel> m_header;
    QPointer<QLabel> m_hint;
    QPointer<platform::CollectionView> m_toolBar;
};
