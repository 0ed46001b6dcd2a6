#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QXPopupBackdrop;
class SearchOptionPopupView;

class SearchOptionPopupViewDelegate
{
public:
    virtual ~SearchOptionPopupViewDelegate() = default;
    virtual void searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *popup) {}
};

// A clipping frame over a result list, under its top bar, in which the caller's option panel
// slides down from the top over a dimmed backdrop. Made once per screen and added to its view;
// it alternates between hidden (panel above the top edge) and shown (panel hanging from it).
class SearchOptionPopupView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kShowDuration = 0.25;
    static constexpr double kHideDuration = 0.3;
    static constexpr double kBackdropAlpha = 0.5;
    static constexpr double kPanelShare = 0.7;

    explicit SearchOptionPopupView(const QRect &frame, QWidget *parent = nullptr);

    QWidget *optionView() const { return m_optionView; }
    // Full width, 0.7 of the height, waiting above the top edge; the popup owns it.
    void setOptionView(QWidget *optionView);
    QXPopupBackdrop *backgroundView() const { return m_backgroundView; }
    // Not owned; clear it before it goes away.
    SearchOptionPopupViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(SearchOptionPopupViewDelegate *delegate) { m_delegate = delegate; }

    void showWithAnimated(bool animated);
    // Tells the delegate first, whatever the reason for closing.
    void hideWithAnimated(bool animated, std::function<void(bool finished)> completionBlock = {});
    void backgroundViewTap();

protected:
    // A new frame lays out the backdrop and the panel again; nothing else changes.
    void resizeEvent(QResizeEvent *event) override;

private:
    double panelHeight() const { return height() * kPanelShare; }
    void setPanelY(double y);

    QXPopupBackdrop *m_backgroundView = nullptr;
    QPointer<QWidget> m_optionView;
    SearchOptionPopupViewDelegate *m_delegate = nullptr;
    bool m_shown = false;
};
