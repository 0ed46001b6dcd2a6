#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Services/Store/MyFolder.h"

#include <QPointer>

#include <memory>

class DataBaseManager;
class PreView;

// Picks the folder chosen items and folders go to: it opens at a folder, walks down into
// folders and back up, and moves everything into the folder shown on "sure", after the kind's
// own check of the whole move. The kinds of items (tracks, points) add their rows and the move.
class MoveToFolderViewController : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate
{
    Q_OBJECT
public:
    ~MoveToFolderViewController() override;

    KRDirectoryPtr currentDirectory() const { return m_currentDirectory; }
    // Also the folder shown; lists it.
    void setCurrentDirectory(const KRDirectoryPtr &directory);
    KRDirectoryPtr fromDirectory() const { return m_fromDirectory; }
    void setFromDirectory(const KRDirectoryPtr &directory) { m_fromDirectory = directory; }
    KRDirectoryPtr selectedDirectory() const { return m_selectedDirectory; }
    QList<MyFolderPtr> folders() const { return m_folders; }
    PreView *preView() const { return m_preView; }
    platform::TableView *tableView() const { return m_tableView; }
    int numberOfItems() const { return int(m_folders.size()) + itemCount(); }

    void walkDown(const MyFolderPtr &folder);
    void preButtonClick();
    // "sure": false when refused (a message says why).
    bool move();
    void cancel();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 10; }
    double heightForFooterInSection(platform::TableView *, int) override { return 69; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    // fileTypeName names the items under a folder's name ("轨迹", "兴趣点").
    MoveToFolderViewController(std::shared_ptr<DataBaseManager> store, const QString &fileTypeName, QObject *parent);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const QList<MyFolderPtr> &moveFolders() const { return m_moveFolders; }
    void setMoveFolders(const QList<MyFolderPtr> &folders) { m_moveFolders = folders; }
    bool isTop(const KRDirectoryPtr &directory) const;

    virtual KRDirectoryPtr topDirectory() const = 0;
    virtual QString titleForFolder(const KRDirectoryPtr &directory) const = 0;
    // The folders of a directory go to folders; the kind keeps its own items.
    virtual void listItems(const KRDirectoryPtr &directory, QList<MyFolderPtr> &folders) = 0;
    virtual int itemCount() const = 0;
    virtual platform::TableViewCell *cellForItem(platform::TableView *tableView, int index) = 0;
    virtual double heightForItem(int index) = 0;
    // Checks and moves the chosen folders and items into target; false when refused.
    virtual bool moveChosenItems(const KRDirectoryPtr &target) = 0;
    // What the next refused move shows, when it is not the same-folder check.
    void setMoveFailureMessage(const QString &message) { m_moveFailureMessage = message; }

private:
    QString m_moveFailureMessage;
    void listDirectory(const KRDirectoryPtr &directory);
    void updateTitleAndBar(bool animated);

    std::shared_ptr<DataBaseManager> m_folderStore;
    QString m_fileTypeName;
    KRDirectoryPtr m_currentDirectory;
    KRDirectoryPtr m_fromDirectory;
    KRDirectoryPtr m_selectedDirectory;
    QList<MyFolderPtr> m_moveFolders;
    QList<MyFolderPtr> m_folders;
    QPointer<platform::TableView> m_tableView;
    PreView *m_preView = nullptr;
};
