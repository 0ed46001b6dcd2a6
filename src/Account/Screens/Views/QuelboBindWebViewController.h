#pragma once

#include "Controls/WebPage/QWebViewController.h"

class QuelboLoginViewController;

// The partner community's authorisation page: the web page screen driving the binding logic
// of QuelboLoginViewController, which reads the partner's callback address from the loads.
class QuelboBindWebViewController : public QWebViewController
{
    Q_OBJECT
public:
    explicit QuelboBindWebViewController(QObject *parent = nullptr);
    ~QuelboBindWebViewController() override;

    QuelboLoginViewController *binding() const { return m_binding; }
    bool shouldStartLoadWithRequest(platform::WebView &webView, const platform::WebNavigation &navigation) override;

protected:
    void viewDidLoad() override;

private:
    QuelboLoginViewController *m_binding = nullptr;
};
