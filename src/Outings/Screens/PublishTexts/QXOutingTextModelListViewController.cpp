/*
 * Lists statement templates, lets the user tick, unfold, add, edit and delete them, and passes the
 * ticked ones to a callback. One run of positions covers both kinds: 0 to 4 are built in, and 5
 * onwards map to the user's own list, which is read from the user defaults on first use. The
 * ticked and unfolded rows are kept as sets of such positions, so a deletion has to shift both
 * sets. Changes to the state end in reloadTable, which throws the rows away and builds them anew
 * from the templates and the two sets.
 */
#include "Outings/Screens/PublishTexts/QXOutingTextModelListViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/PublishTexts/PublishTextsLayout.h"
#include "Outings/Screens/PublishTexts/QXOutingDetailEditViewController.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These three names are the stored format. With another name, templates saved earlier would no
// longer be found.
const QString kTextModelsKey = QStringLiteral("textModels");
const QString kTextModelTitle = QStringLiteral("title");
const QString kTextModelContent = QStringLiteral("content");

// Positions after `removed` move up by one so they stay with their templates.
QSet<int> shiftedAfterRemoval(const QSet<int> &set, int removed)
{
    // The removed position matches neither branch and so drops out: {5, 6, 8} with 6 removed
    // becomes {5, 7}.
    QSet<int> shifted;
    for (int index : set) {
        if (index < removed)
            shifted.insert(index);
        else if (index > removed)
            shifted.insert(index - 1);
    }
    return shifted;
}
} // namespace

QXOutingTextModelListViewController::QXOutingTextModelListViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

QXOutingTextModelListViewController::~QXOutingTextModelListViewController() = default;

QVariantMap QXOutingTextModelListViewController::textModel(const QString &title, const QString &content)
{
    // Both keys are always present, even with empty texts, so an empty map can stand for "no
    // template" elsewhere in this class.
    return {{kTextModelTitle, title}, {kTextModelContent, content}};
}

QList<QVariantMap> QXOutingTextModelListViewController::defaultTextModels()
{
    // Built once, on the first call; later calls return the same list. It must hold exactly
    // kDefaultModelCount entries, because modelCount and textModelAtIndex rely on that number and
    // not on the list's size.
    static const QList<QVariantMap> models = [] {
        // Joins the lines with a newline between them and none at the end. The literals are plain
        // bytes and are read as UTF-8.
        const auto lines = [](std::initializer_list<const char *> list) {
            QStringList out;
            for (const char *line : list)
                out << QString::fromUtf8(line);
            return out.join(QLatin1Char('\n'));
        };
        return QList<QVariantMap>{
            textModel(QStringLiteral("活动声明"),
                      lines({"1、保护环境，不乱扔垃圾、烟头，不破坏植被，与大自然和谐相处。",
                             "2、有安全意识，不作无保护的攀爬、冒险，听从统一指挥，不单独行动。",
                             "3、活动期间携带好合适的装备和足够的水粮，自力更生。情况允许的条件下可为他人提供帮助，我们倡导自助与互助的户外理念。",
                             "4、出发前请自行购买保险，将组织人的信息和联系方式留给紧急联系人。",
                             "5、户外活动对体力和耐力有一定要求，参加者应在报名前了解活动强度、危险程度，结合自身情况决定是否参加活动，并对自己的安全负完全责任。",
                             "6、如遇突发情况，领队有权修改线路方向，需服从统一指挥。"})),
            textModel(QStringLiteral("免责声明"),
                      lines({"1.活动具有一定的风险性，参加者应结合活动强度、危险程度，根据自身的状况作出是否参加活动的决定，并应对自己的安全负完全责任。 凡报名者均视为已接受放弃损害赔偿。",
                             "2.参加活动往返交通途中和活动中如果发生意外事故，组织者有义务组织救援，但对于事故造成的身体损害，乃至不可逆转的永久性身体损伤、后遗症等，以及事件伴随的经济损失，组织者和活动平台均不承担任何法律和经济责任。",
                             "3.一旦报名，即视为参加者（包括代他人报名者，被代报名参加者）已经充分了解并自愿接受本免责条款，本免责条款自动生效。否则，请终止报名参加，已报名的参加者请在活动开始前退出本次活动。"})),
            textModel(QStringLiteral("活动风险"),
                      lines({"1.高原反应：准备红景天等抗高原反应的药物。",
                             "2.冻伤、感冒：充足准备保暖的装备及常用药品。",
                             "3.失温：领队把控好队伍行进的节奏，有规律地停留休息，补充能量，防止队员体力透支。",
                             "4.晒伤、中暑：出行前做好防晒工作（擦防晒霜），携带充足的饮用水，备好防暑药品。",
                             "5.滑坠山崖、谷沟：领队在通过有滑坠风险的路段时及时提醒，队员统一听从指挥，不擅自行动。",
                             "6.被乱石或树木滚落击中：遇到有山体滑落风险的路段，行进队伍的间距要拉开，所有队友随时观察山体变化，遇到危险大声提醒队友躲开。",
                             "7.滑倒、摔伤、扭伤：行走高低不平的地面时，领队提醒队员注意安全，队友之间相互协作。",
                             "8.毒蛇、黄蜂侵扰：在穿越草丛树林时，绑好裤脚，穿好鞋袜，遇到蜂类，最好站着不动，让它自行飞过去。",
                             "9.被人打劫：结伴而行，不掉队，不单独行动。",
                             "10.山洪、雷击、山火：观察天气征兆，不在暴雨或暴雨过后的溪谷逗留；雷雨天气不在大树、高处、岩石下停留躲避；若发现山火，往植物密度少的地方逃跑。",
                             "11.溺水，被溪水冲走：在渡河前，先观察水流情况判断横渡点的安全性，渡河前做好保护措施。"})),
            textModel(QStringLiteral("报名条件"),
                      QStringLiteral("爱好自助户外、喜好夜登活动、愿意加强锻炼、增强体能体质、没有任何影响活动的；高低血压.糖尿、心脏病.突然晕倒经历等隐疾病患、否则请出发前自行退出、出发后参与者即表示认同本贴所有内容及免责声明。")),
            textModel(QStringLiteral("报名方式"),
                      QStringLiteral("点击“立即参加”按钮报名，填写以下信息发给活动发起人：个人联系方式、紧急联系人及电话、保险险种及单号。")),
        };
    }();
    return models;
}

QList<QVariantMap> QXOutingTextModelListViewController::textModels()
{
    if (!m_loaded) {
        // Set before reading, so an absent or unusable value is not looked up again and counts as
        // an empty list.
        m_loaded = true;
        const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kTextModelsKey);
        if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList) {
            for (const QVariant &entry : stored.toList()) {
                // Entries that are not maps are skipped, so a stored string list adds nothing. The
                // others are rebuilt with just the two known keys, and a missing one becomes an
                // empty text.
                if (entry.typeId() == QMetaType::QVariantMap)
                    m_textModels.append(textModel(entry.toMap().value(kTextModelTitle).toString(),
                                                  entry.toMap().value(kTextModelContent).toString()));
            }
        }
    }
    return m_textModels;
}

int QXOutingTextModelListViewController::modelCount()
{
    // Going through textModels() also makes sure the stored templates are loaded before they are
    // counted.
    return kDefaultModelCount + int(textModels().size());
}

QVariantMap QXOutingTextModelListViewController::textModelAtIndex(int index)
{
    if (index < 0 || index >= modelCount())
        return {};
    if (index < kDefaultModelCount)
        return defaultTextModels().at(index);
    // The range check has already loaded the list through modelCount, so the member can be read
    // directly. With two user templates, position 6 is entry 1 here and position 7 was turned away
    // above.
    return m_textModels.at(index - kDefaultModelCount);
}

void QXOutingTextModelListViewController::saveTextModels()
{
    // The whole user list is written each time, replacing the stored one; the built-in templates
    // are not part of it.
    QVariantList list;
    for (const QVariantMap &model : std::as_const(m_textModels))
        list.append(model);
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(list, kTextModelsKey);
    defaults.synchronize();
}

void QXOutingTextModelListViewController::loadView()
{
    auto *root = new QWidget;
    root->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(OutingsStyle::templateGround())));
    auto *outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->setSpacing(10);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch stays the last item of the layout. It takes up the spare height so the rows
    // keep to the top, and reloadTable leaves it in place.
    rows->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll, 1);
    m_listTable = list;
    m_rows = rows;

    auto *done = new QPushButton(KRLocalizedString(QStringLiteral("确定")));
    done->setFixedHeight(44);
    // The first arg() fills %1, the font size, and the second fills %2, the background, whatever
    // their order in the string.
    done->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: white; border-radius: 3px; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(OutingsStyle::templateGreen())));
    outer->addWidget(done);
    outer->setContentsMargins(15, 0, 15, 10);
    m_doneButton = done;
    QPointer<QXOutingTextModelListViewController> self(this);
    QObject::connect(done, &QPushButton::clicked, root, [self] {
        if (self)
            self->doneButtonDidPressed();
    });
    setView(root);
}

void QXOutingTextModelListViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QPointer<QXOutingTextModelListViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("添加")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->addButtonDidPressed();
        }));
    // Replaces the margins from loadView; only the top one differs, as it now leaves room for the
    // inset. The view must already have its layout here.
    view()->layout()->setContentsMargins(15, publishTextsTopInset(*this), 15, 10);
    reloadTable();
}

QWidget *QXOutingTextModelListViewController::titleRow(int index)
{
    // The row's handlers capture the position as it is now. They stay right only because the rows
    // are rebuilt whenever positions change.
    const QVariantMap model = textModelAtIndex(index);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cell"));
    row->setFixedHeight(66);
    // The selector limits the white ground to the row itself, so its buttons do not inherit the
    // rule.
    row->setStyleSheet(QStringLiteral("#cell { background: white; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 0, 0);
    auto *tick = new QPushButton;
    tick->setFlat(true);
    tick->setFixedSize(44, 44);
    tick->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
        m_selectedIndexSet.contains(index) ? QStringLiteral("icon_My_activity_Selected")
                                           : QStringLiteral("icon_My_activity_No_Selected"),
        22))));
    tick->setIconSize(QSize(22, 22));
    auto *title = new QPushButton(QStringLiteral("【%1】").arg(model.value(kTextModelTitle).toString()));
    title->setFlat(true);
    title->setStyleSheet(QStringLiteral("text-align: left; font-size: %1; color: %2;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    auto *arrow = new QPushButton;
    arrow->setFlat(true);
    arrow->setFixedSize(45, 45);
    QImage arrowImage = Icons::imageForName(QStringLiteral("btn_team"), 20, Palette::color(PaletteRole::Divider));
    // An unfolded row shows the same arrow turned a quarter clockwise.
    if (m_expandIndexSet.contains(index))
        arrowImage = arrowImage.transformed(QTransform().rotate(90));
    arrow->setIcon(QIcon(QPixmap::fromImage(arrowImage)));
    layout->addWidget(tick);
    layout->addWidget(title, 1);
    layout->addWidget(arrow);

    QPointer<QXOutingTextModelListViewController> self(this);
    // The tick and the title share this handler, so a tap on either one changes the selection,
    // while the arrow only folds or unfolds.
    const auto toggle = [self, index] {
        if (self)
            self->toggleSelection(index);
    };
    QObject::connect(tick, &QPushButton::clicked, row, toggle);
    QObject::connect(title, &QPushButton::clicked, row, toggle);
    QObject::connect(arrow, &QPushButton::clicked, row, [self, index] {
        if (self)
            self->cellArrowButtonDidPressed(index);
    });
    // The delete entry of the context menu exists only on user templates, from position 5 on.
    if (canDeleteModelAtIndex(index)) {
        row->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *remove = new QAction(KRLocalizedString(QStringLiteral("删除")), row);
        QObject::connect(remove, &QAction::triggered, row, [self, index] {
            if (self)
                self->deleteModelAtIndex(index);
        });
        row->addAction(remove);
    }
    return row;
}

QWidget *QXOutingTextModelListViewController::contentRow(int index)
{
    auto *label = new QPushButton;
    label->setObjectName(QStringLiteral("normalCell"));
    label->setFlat(true);
    // A plain QLabel lets mouse presses pass to its parent, so a tap on the text still clicks the
    // button around it.
    auto *text = new QLabel(textModelAtIndex(index).value(kTextModelContent).toString(), label);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: %1; color: %2; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::FigureText)));
    auto *layout = new QVBoxLayout(label);
    layout->setContentsMargins(20, 6, 20, 6);
    layout->addWidget(text);
    label->setStyleSheet(QStringLiteral("#normalCell { background: white; border: none; }"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QPointer<QXOutingTextModelListViewController> self(this);
    QObject::connect(label, &QPushButton::clicked, label, [self, index] {
        if (self)
            self->contentRowDidPressed(index);
    });
    return label;
}

void QXOutingTextModelListViewController::reloadTable()
{
    // The layout does not exist before loadView, and there is nothing to rebuild then.
    if (!m_rows)
        return;
    // Stops at one item so that the closing stretch survives.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        // Deleting the layout item does not delete its widget. The widget goes later, because a
        // reload is often started by a click on a button inside one of these rows, which must
        // outlive its own signal.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // Counts widgets, not templates: a folded template takes two places, an unfolded one three.
    // With only template 1 unfolded, template 2 starts at place 5.
    int at = 0;
    for (int index = 0; index < modelCount(); ++index) {
        m_rows->insertWidget(at++, titleRow(index));
        if (m_expandIndexSet.contains(index))
            m_rows->insertWidget(at++, contentRow(index));
        auto *footer = new QWidget;
        footer->setFixedHeight(1);
        // The white side borders cover 15 pixels at each end, so the coloured line shows only
        // between them. The later background-color overrides the white background.
        footer->setStyleSheet(QStringLiteral("background: white; border-left: 15px solid white; border-right: 15px solid white;"
                                             "background-color: %1;").arg(Palette::css(OutingsStyle::templateRowLine())));
        m_rows->insertWidget(at++, footer);
    }
}

void QXOutingTextModelListViewController::toggleSelection(int index)
{
    if (index < 0 || index >= modelCount())
        return;
    // remove() returns true when the position was in the set, so this one test both clears a tick
    // and sets a missing one.
    if (!m_selectedIndexSet.remove(index))
        m_selectedIndexSet.insert(index);
    reloadTable();
}

void QXOutingTextModelListViewController::cellArrowButtonDidPressed(int index)
{
    if (index < 0 || index >= modelCount())
        return;
    // Each row folds on its own, so several contents can be open at once.
    if (!m_expandIndexSet.remove(index))
        m_expandIndexSet.insert(index);
    reloadTable();
}

void QXOutingTextModelListViewController::contentRowDidPressed(int index)
{
    if (index < 0 || index >= modelCount())
        return;
    // Only the user's templates can be edited; positions 0 to 4 end here with an alert.
    if (index < kDefaultModelCount) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("不可编辑")),
                                      KRLocalizedString(QStringLiteral("默认文字模版不可编辑")),
                                      KRLocalizedString(QStringLiteral("确定")), QString());
        alert->show();
        return;
    }
    showEditViewControllerWithTextModel(textModelAtIndex(index));
}

void QXOutingTextModelListViewController::deleteModelAtIndex(int index)
{
    // canDeleteModelAtIndex covers the lower bound, negative positions included, and the second
    // test covers the upper one.
    if (!canDeleteModelAtIndex(index) || index >= modelCount())
        return;
    m_textModels.removeAt(index - kDefaultModelCount);
    // Both sets must shift along with the list before the reload, or ticks would move to other
    // templates. With 5 deleted, a selection of {2, 6} becomes {2, 5}.
    m_expandIndexSet = shiftedAfterRemoval(m_expandIndexSet, index);
    m_selectedIndexSet = shiftedAfterRemoval(m_selectedIndexSet, index);
    saveTextModels();
    reloadTable();
}

void QXOutingTextModelListViewController::addButtonDidPressed()
{
    showEditViewControllerWithTextModel();
}

void QXOutingTextModelListViewController::storeEditedModel(int place, const QString &title, const QString &content)
{
    if (title.isEmpty() || content.isEmpty())
        return;
    // Called for its loading effect. Without it a new template could be added to a list not yet
    // read, and the save below would then overwrite the stored ones.
    textModels();
    if (place >= 0 && place < m_textModels.size())
        m_textModels[place] = textModel(title, content);
    else
        m_textModels.append(textModel(title, content));
    saveTextModels();
    reloadTable();
}

void QXOutingTextModelListViewController::showEditViewControllerWithTextModel(const QVariantMap &model)
{
    auto *editor = new QXOutingDetailEditViewController;
    // The editor compares its title with this same text to decide whether the 10 character limit
    // applies, so the two have to stay equal.
    editor->setTitle(KRLocalizedString(QStringLiteral("模版编辑")));
    editor->setTitleTips(KRLocalizedString(QStringLiteral("文字标题")));
    editor->setContentTips(KRLocalizedString(QStringLiteral("编辑模版内容")));
    // Stays -1 for a new template, which storeEditedModel turns into an append.
    int place = -1;
    if (!model.isEmpty()) {
        editor->setEditTitle(model.value(kTextModelTitle).toString());
        editor->setEditContent(model.value(kTextModelContent).toString());
        const QString content = model.value(kTextModelContent).toString();
        const QList<QVariantMap> mine = textModels();
        for (int i = 0; i < mine.size(); ++i) {
            if (mine.at(i).value(kTextModelContent).toString() == content) {
                place = i;
                break;
            }
        }
    }
    QPointer<QXOutingTextModelListViewController> self(this);
    editor->setDidEndEditContent([self, place](const QString &title, const QString &content) {
        if (self)
            self->storeEditedModel(place, title, content);
    });
    // The editor has no parent, so without a navigation controller to push it on it is deleted
    // here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void QXOutingTextModelListViewController::doneButtonDidPressed()
{
    if (m_selectedIndexSet.isEmpty()) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("请至少选择一个文字模版")),
                                            MessageStatus::Plain);
        return;
    }
    QList<int> positions(m_selectedIndexSet.cbegin(), m_selectedIndexSet.cend());
    // A QSet has no defined order, so the positions are sorted to pass the templates on as listed:
    // {6, 0, 2} becomes 0, 2, 6, built-in ones first.
    std::sort(positions.begin(), positions.end());
    QList<QVariantMap> chosen;
    for (int index : positions) {
        const QVariantMap model = textModelAtIndex(index);
        if (!model.isEmpty())
            chosen.append(model);
    }
    QPointer<QXOutingTextModelListViewController> self(this);
    if (m_doneAction)
        m_doneAction(chosen);
    // The action may have destroyed this screen, so self is checked before it is left.
    if (self && navigationController())
        navigationController()->popViewController(true);
}
