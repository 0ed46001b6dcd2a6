/*
 * Opens the area chooser for a host screen, pushed or presented, serves it area data from a lazily
 * created AreaDataManager, and closes it once an area is chosen. Each start method records the way
 * of opening in m_showType, which the choice handler later reads to decide between dismissing the
 * presented stack and popping back to the host.
 */
#include "Navigation/Screens/PlaceViews/AreaPickerAssistObject.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/UI/NavigationController.h"

AreaPickerAssistObject::AreaPickerAssistObject(platform::ViewController *baseViewController, QObject *parent)
    : QObject(parent), m_baseViewController(baseViewController)
{
}

AreaPickerAssistObject::~AreaPickerAssistObject() = default;

AreaDataManager &AreaPickerAssistObject::areaDataManager()
{
    if (!m_areaDataManager)
        m_areaDataManager = std::make_unique<AreaDataManager>();
    return *m_areaDataManager;
}

AreaChooseViewController *AreaPickerAssistObject::makeFirstScreen(bool presented)
{
    auto *first = new AreaChooseViewController;
    first->setDelegate(this);
    first->setDataSource(this);
    first->setIsShowAll(m_showAll);
    // 1 and 2 pass through; 0, 3 or 7 all become 3, the full depth.
    first->setSelectLevel(m_selectLevel == 1 || m_selectLevel == 2 ? m_selectLevel : 3);
    first->setIsPresented(presented);
    m_firstScreen = first;
    return first;
}

void AreaPickerAssistObject::startPickerPush()
{
    m_showType = 0;
    platform::NavigationController *navigation = m_baseViewController ? m_baseViewController->navigationController() : nullptr;
    // The screen is built only once a navigation controller is known, since it is created without
    // a parent to own it.
    if (navigation)
        navigation->pushViewController(makeFirstScreen(false), true);
}

void AreaPickerAssistObject::startPickerPresented()
{
    m_showType = 1;
    if (m_baseViewController)
        m_baseViewController->presentViewController(NavigationBarConfit::initWithRootViewController(makeFirstScreen(true), true), true);
}

void AreaPickerAssistObject::areaChooseViewControllerDidChooseArea(AreaChooseViewController *screen, const NSAreaModelPtr &area)
{
    // The delegate may delete this picker while handling the choice; the guard turns null then and
    // the rest is skipped.
    QPointer<AreaPickerAssistObject> self(this);
    if (m_delegate) {
        m_delegate->didPickerWithAreaModel(this, area);
        // Checked again because the first callback may have cleared the delegate or destroyed the
        // picker.
        if (self && m_delegate && screen)
            m_delegate->didPickerWithRegionModel(this, *screen->regionModel());
    }
    if (!self)
        return;
    if (m_showType != 0) {
        // The presented stack closes as a whole.
        platform::ViewController *presented = m_firstScreen && m_firstScreen->navigationController()
                                                  ? static_cast<platform::ViewController *>(m_firstScreen->navigationController())
                                                  : m_firstScreen.data();
        if (presented)
            presented->dismissViewController(true);
    } else if (platform::NavigationController *navigation = m_baseViewController ? m_baseViewController->navigationController() : nullptr) {
        // Popping to the host removes the chooser screens above it at once, however deep the
        // choice was made.
        navigation->popToViewController(m_baseViewController, true);
    }
    if (m_pickAreaBlock)
        m_pickAreaBlock(this, area);
}

QList<NSAreaModelPtr> AreaPickerAssistObject::items()
{
    return areaDataManager().items();
}

qint64 AreaPickerAssistObject::areaIdForName(const QString &name)
{
    return areaDataManager().idForName(name);
}

NSAreaModelPtr AreaPickerAssistObject::areaModelWithName(const QString &name)
{
    return areaDataManager().areaModelWithName(name);
}
