#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class KRButton;
class QLineEdit;
class SearchInputView;
class SearchNaviBar;

// All optional: the defaults do nothing.
class SearchNaviBarDelegate
{
public:
    virtual ~SearchNaviBarDelegate() = default;
    virtual void menuButtonClick(SearchNaviBar *bar, KRButton *button) {}
    virtual void cancelButtonClick(SearchNaviBar *bar, KRButton *button) {}
    // valid: the bar's field holds at least one character.
    virtual void checkInputValid(SearchNaviBar *bar, bool valid) {}
    virtual void startToSearch(SearchNaviBar *bar, QLineEdit *textField) {}
};

// The green bar of a screen that is searching: an optional menu button, the field and a
// cancel button. A search starts only with the return key; every change of the bar's own
// field is reported as a valid/invalid flag. Cancel only tells the delegate: the screen
// decides whether to clear the text or drop the keyboard.
class SearchNaviBar : public QWidget
{
    Q_OBJECT
public:
    explicit SearchNaviBar(const QRect &frame = {}, QWidget *parent = nullptr);
    ~SearchNaviBar() override;

    KRButton *menuButton() const { return m_menuButton; }
    SearchInputView *searchInputView() const { return m_searchInputView; }
    KRButton *cancelButton() const { return m_cancelButton; }
    QLineEdit *textField() const;
    QRectF inputViewRect() const;

    QString menuTitle() const { return m_menuTitle; }
    void setMenuTitle(const QString &title);
    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString &placeHolder);
    bool hideMenuButton() const { return m_hideMenuButton; }
    void setHideMenuButton(bool hide);
    // Kept for the screen; the bar itself does not use it.
    bool isValidString() const { return m_isValidString; }
    void setIsValidString(bool valid) { m_isValidString = valid; }

    SearchNaviBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(SearchNaviBarDelegate *delegate) { m_delegate = delegate; }

    void menuButtonClick();
    void cancelButtonClick();
    void updateCount();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void returnPressed();

    KRButton *m_menuButton = nullptr;
    SearchInputView *m_searchInputView = nullptr;
    KRButton *m_cancelButton = nullptr;
    QString m_menuTitle;
    QString m_placeHolder;
    bool m_hideMenuButton = false;
    bool m_isValidString = false;
    SearchNaviBarDelegate *m_delegate = nullptr;
};
