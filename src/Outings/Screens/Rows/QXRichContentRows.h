#pragma once

#include "Controls/Style/KitFonts.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Rows/QXOutingBaseCell.h"

#include <functional>

class QAbstractButton;
class QLabel;
class KRButton;
class OutingRichTextView;

// One text piece of a description.
class QXRichStringCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("richStringCell");
    // Above and below the text: the row is the piece's height plus twice this.
    static constexpr double kTextPadding = 8;

    explicit QXRichStringCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                              QWidget *parent = nullptr);

    static double rowHeight(const QXRichModel &piece) { return piece.height() + 2 * kTextPadding; }

    const QXRichModelPtr &richObj() const { return m_richObj; }
    void setRichObj(const QXRichModelPtr &piece);
    OutingRichTextView *contentLabel() const { return m_contentLabel; }

private:
    QXRichModelPtr m_richObj;
    OutingRichTextView *m_contentLabel = nullptr;
};

// One wide picture of a description.
class QXRichImageCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("richImageCell");
    enum class ShownPicture { None, CacheFile, Attachment, Placeholder };

    explicit QXRichImageCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                             QWidget *parent = nullptr);

    static double rowHeight(const QXRichModelImage &piece) { return piece.height(); }

    const QXRichModelImagePtr &imageAttach() const { return m_imageAttach; }
    // The cached file when there is one, else the picture the piece's text carries, else the
    // placeholder; what the piece offers now, a later download comes with a new call.
    void setImageAttach(const QXRichModelImagePtr &piece);
    platform::ImageView *contentImageView() const { return m_contentImageView; }
    ShownPicture shownPicture() const { return m_shown; }

private:
    QXRichModelImagePtr m_imageAttach;
    platform::ImageView *m_contentImageView = nullptr;
    ShownPicture m_shown = ShownPicture::None;
};

// A plain text of the detail, such as the fee details.
class QXOutingNormalTextCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("outingNormalTextCell");
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Caption);

    explicit QXOutingNormalTextCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                    QWidget *parent = nullptr);

    // The text's height in the 12-point system font at tableWidth less 30, plus 26.
    static double rowHeight(const QString &text, double tableWidth);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QLabel *contentLabel() const { return m_contentLabel; }

private:
    QString m_text;
    QLabel *m_contentLabel = nullptr;
};

// The head row of a detail section: icon, title, detail text and an arrow button. The
// detail screen fills the four views itself.
class QXOutingSampleCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("outingSampleCell");
    static constexpr double kRowHeight = 44;
    using ArrowButtonAction = std::function<void(QAbstractButton *button)>;

    explicit QXOutingSampleCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                QWidget *parent = nullptr);

    platform::ImageView *iconImageView() const { return m_iconImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }
    KRButton *arrowButton() const { return m_arrowButton; }

    void setArrowButtonAction(ArrowButtonAction action) { m_arrowButtonAction = std::move(action); }
    void arrowButtonDidPressed(QAbstractButton *button);
    // Fits the title to its text, so the detail lays the row out again after filling it.
    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    platform::ImageView *m_iconImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    KRButton *m_arrowButton = nullptr;
    ArrowButtonAction m_arrowButtonAction;
};
