/*
 * Declares the album screen, which acts as data source and delegate of its own table. The caller
 * sets the limit and the completion before presenting it; the completion is then called at most
 * once, after confirming or cancelling.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QSet>

#include <functional>

// The photo album as a list with check marks: up to a limit of photos are chosen and handed
// back in list order (newest first); cancelling hands back nothing.
class PoiAlbumPickerViewController : public KorvaViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QStringList &paths)>;

    explicit PoiAlbumPickerViewController(QObject *parent = nullptr);
    ~PoiAlbumPickerViewController() override;

    // Applies to later taps only; rows already checked stay checked even above a lower limit.
    void setLimit(int limit) { m_limit = limit; }
    // The completion gets an empty list both on cancel and on confirming without check marks, so
    // it cannot tell the two apart.
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    QStringList photos() const { return m_photos; }
    QStringList chosen() const;
    platform::TableView *tableView() const { return m_tableView; }
    void confirm();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 70; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void finish(const QStringList &paths);

    int m_limit = 50;
    Completion m_completion;
    QStringList m_photos;
    // Row numbers, that is indexes into m_photos, not paths.
    QSet<int> m_checked;
    // Null until viewDidLoad() has run.
    QPointer<platform::TableView> m_tableView;
};
