#pragma once

#include <QRectF>
#include <QWidget>

class KRButton;
class QLineEdit;
class SearchInputView;
class SearchResultNaviBar;
class TouchButton;

// All optional: the defaults do nothing.
class SearchResultNaviBarDelegate
{
public:
    virtual ~SearchResultNaviBarDelegate() = default;
    virtual void cancelButtonClick(SearchResultNaviBar *bar, KRButton *button) {}
    virtual void backButtonClick(SearchResultNaviBar *bar, TouchButton *button) {}
    virtual void startToSearch(SearchResultNaviBar *bar, const QString &text) {}
};

// The bar of a screen showing results for a searched text: back button, the field holding the
// text, and a cancel button that slides in from beyond the right edge while the field is being
// edited. It stays in that focused layout after a search, until cancel is tapped.
class SearchResultNaviBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kFocusDuration = 0.25;

    explicit SearchResultNaviBar(const QRect &frame = {}, QWidget *parent = nullptr);
    ~SearchResultNaviBar() override;

    TouchButton *backButton() const { return m_backButton; }
    SearchInputView *searchInputView() const { return m_searchInputView; }
    KRButton *cancelButton() const { return m_cancelButton; }
    QLineEdit *textField() const;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString &placeHolder);
    bool beginUpdate() const { return m_beginUpdate; }
    void setBeginUpdate(bool beginUpdate) { m_beginUpdate = beginUpdate; }
    bool isValidString() const { return m_isValidString; }
    void setIsValidString(bool valid) { m_isValidString = valid; }

    SearchResultNaviBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(SearchResultNaviBarDelegate *delegate) { m_delegate = delegate; }

    void beginFocusAnimation();
    void endFocusAnimation();
    void backButtonClick();
    void cancelButtonClick();
    void layoutSubviews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Frames
    {
        QRectF back, field, cancel;
    };
    Frames restingFrames() const;
    void animateTo(const Frames &target, std::function<void()> done);
    void returnPressed();

    TouchButton *m_backButton = nullptr;
    SearchInputView *m_searchInputView = nullptr;
    KRButton *m_cancelButton = nullptr;
    QString m_title;
    QString m_placeHolder;
    bool m_beginUpdate = false;
    bool m_isValidString = false;
    SearchResultNaviBarDelegate *m_delegate = nullptr;
};
