#pragma once

#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Navigation/Screens/PlaceViews/AreaChooseViewController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AreaPickerAssistObject;

class AreaPickerAssistObjectDelegate
{
public:
    virtual ~AreaPickerAssistObjectDelegate() = default;
    virtual void didPickerWithAreaModel(AreaPickerAssistObject *, const NSAreaModelPtr &) {}
    virtual void didPickerWithRegionModel(AreaPickerAssistObject *, const QXRegionModel &) {}
};

// What a host keeps to let the user pick a province, city or county: it starts the chooser
// pushed on the host's stack or presented over it, and hands the choice back before the
// chooser closes (delegate) and as it closes (completion).
class AreaPickerAssistObject : public QObject,
                               public AreaChooseViewControllerDelegate,
                               public AreaChooseViewControllerDataSource
{
    Q_OBJECT
public:
    explicit AreaPickerAssistObject(platform::ViewController *baseViewController, QObject *parent = nullptr);
    ~AreaPickerAssistObject() override;

    platform::ViewController *baseViewController() const { return m_baseViewController; }
    AreaPickerAssistObjectDelegate *delegate() const { return m_delegate; }
    void setDelegate(AreaPickerAssistObjectDelegate *delegate) { m_delegate = delegate; }
    using PickAreaBlock = std::function<void(AreaPickerAssistObject *, const NSAreaModelPtr &)>;
    void setPickAreaBlock(PickAreaBlock block) { m_pickAreaBlock = std::move(block); }
    // 1 top-level areas, 2 down to cities, 3 down to counties (any other value acts as 3).
    quint32 selectLevel() const { return m_selectLevel; }
    void setSelectLevel(quint32 level) { m_selectLevel = level; }
    bool showAll() const { return m_showAll; }
    void setShowAll(bool showAll) { m_showAll = showAll; }
    quint32 showType() const { return m_showType; }
    quint32 tag() const { return m_tag; }
    void setTag(quint32 tag) { m_tag = tag; }
    AreaDataManager &areaDataManager();
    // The first screen of the chooser now open, if any.
    AreaChooseViewController *firstScreen() const { return m_firstScreen; }

    void startPickerPush();
    void startPickerPresented();

    void areaChooseViewControllerDidChooseArea(AreaChooseViewController *screen, const NSAreaModelPtr &area) override;
    QList<NSAreaModelPtr> items() override;
    qint64 areaIdForName(const QString &name) override;
    NSAreaModelPtr areaModelWithName(const QString &name) override;

private:
    AreaChooseViewController *makeFirstScreen(bool presented);

    QPointer<platform::ViewController> m_baseViewController;
    AreaPickerAssistObjectDelegate *m_delegate = nullptr;
    PickAreaBlock m_pickAreaBlock;
    quint32 m_selectLevel = 3;
    bool m_showAll = true;
    quint32 m_showType = 0;
    quint32 m_tag = 0;
    std::unique_ptr<AreaDataManager> m_areaDataManager;
    QPointer<AreaChooseViewController> m_firstScreen;
};
