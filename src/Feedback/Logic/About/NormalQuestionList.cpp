/*
 * Supplies the fixed texts of a question-and-answer list as two parallel lists, one of questions
 * and one of answers. The lists are tied together only by position: the entry at index i of one
 * belongs to index i of the other, and the number at the head of a question is plain text that
 * nothing computes. Both are built on first use and then handed out by constant reference, so
 * repeated calls cost nothing and can be made in either order. Which row is open is kept per
 * object in the class, apart from these shared lists.
 */
#include "Feedback/Logic/About/NormalQuestionList.h"

// The texts are the screen's own content, written in the application's language.
const QList<QString> &NormalQuestionList::questions()
{
    // A local static is built once, on the first call, and the language makes that first build
    // thread-safe. The list must hold kQuestionCount entries; the compiler does not compare the
    // two, so adding a question means changing the constant and answers() as well.
    static const QList<QString> list{
        QStringLiteral("1、在记录轨迹的时候，是否可以将我的位置始终保持在地图屏幕中间？"),
        QStringLiteral("2、怎么在轨迹上加入文字、图片、语音等标注信息？"),
        QStringLiteral("3、能否查看、编辑轨迹上每个标注点的详情吗，要怎么操作？"),
        QStringLiteral("4、可以将手机中的照片添加到历史轨迹标注点中吗？"),
        QStringLiteral("5、怎样使用一条历史轨迹作为行进的参考路线？"),
        QStringLiteral("6、备份轨迹有什么作用？"),
        QStringLiteral("7、记录轨迹的时候是否可以显示更多实时数据呢？"),
        QStringLiteral("8、可以按地区搜索轨迹吗？"),
        QStringLiteral("9、能否自己在地图上描绘一条轨迹？"),
        QStringLiteral("10、轨迹上标注点太多看不清楚轨迹线，是否可以只显示轨迹线吗？"),
        QStringLiteral("11、怎样收藏一个我感兴趣的位置点？"),
        QStringLiteral("12、卸载维克萨途岚宝兴趣点会不会丢失？"),
        QStringLiteral("13、可不可以将自己采集的兴趣点显示在地图界面中?"),
        QStringLiteral("14、能否批量将兴趣点显示在地图上？"),
        QStringLiteral("15、可以用经纬度来寻找兴趣点位置吗？"),
        QStringLiteral("16、维克萨途岚宝的账号和维克萨途社区的账号是什么关系？"),
        QStringLiteral("17、维克萨途岚宝可以离线使用吗？"),
        QStringLiteral("18、怎样下载离线地图？"),
        QStringLiteral("19、维克萨途岚宝和维克萨途社区的离线地图可以共用吗？"),
        QStringLiteral("20、目的地中指南针的功能如何使用？"),
        QStringLiteral("21、工具箱中指南针的度数是什么？"),
        QStringLiteral("22、怎么样设置目的地？"),
        QStringLiteral("23、怎么样使用目的地进行线路指引？"),
        QStringLiteral("24、位置闹钟有什么用？"),
        QStringLiteral("25、怎么样知道地图上任意一点离我有多远和它的经纬度？"),
        QStringLiteral("26、有时候运动的总里程统计偏差有点大，怎么回事？"),
        QStringLiteral("27、怎么样把运动线路转存为轨迹？"),
        QStringLiteral("28、怎么将我的运动记录分享到我的QQ微博里？"),
    };
    // The reference stays good until the program's statics are destroyed, so a caller need not
    // copy the list.
    return list;
}

const QList<NormalQuestionList::Answer> &NormalQuestionList::answers()
{
    // Same order and length as questions(): index 0 answers question 1 and index 27 answers
    // question 28. Inserting or moving an entry in one list alone would shift the answers after it
    // onto the wrong questions. Most entries leave the icon and the second text empty; those for
    // questions 10 and 15 fill all three parts, so that the icon stands in mid-sentence, and begin
    // without the leading blanks the others have.
    static const QList<Answer> list{
        {QStringLiteral("   可以。点击地图上的“我的位置”图标即可锁定位置，再次点击解除锁定。锁定后，当您的位置偏离地图中心3到4秒，地图会自动把您的位置移回屏幕中间。"), {}, {}},
        {QStringLiteral("   记录轨迹时，点击相机按钮即可拍照并添加图片标注；长按相机按钮，还可以选择添加文字、语音和视频标注。"), {}, {}},
        {QStringLiteral("    可以，有两种方式：一是在地图上点击轨迹上的标注图标查看详情，左右滑动可切换上一个、下一个标注，底部显示相邻标注之间的距离，点击右上角按钮可切换为列表查看，点击编辑即可修改；二是进入轨迹列表，打开轨迹详情，点击编辑，再进入标注进行查看和编辑。"), {}, {}},
        {QStringLiteral("   可以。使用“一键添加照片”功能，系统会按拍摄时间把记录期间拍的照片匹配到轨迹上：进入我的轨迹，打开轨迹详情，点击编辑，进入标注，选择添加照片即可。"), {}, {}},
        {QStringLiteral("   进入我的轨迹，选择一条轨迹打开轨迹详情，点击“路线指引”，该轨迹就会显示在地图上，供您行进时参考。"), {}, {}},
        {QStringLiteral("   备份到服务器的轨迹在更换手机或重新安装应用后都不会丢失，可以在“备份”中找回。除非以私密方式上传，其他用户也可能在推荐轨迹和搜索中看到您的轨迹。备份需要联网。"), {}, {}},
        {QStringLiteral("   可以。地图左上角的小黑板会实时显示平均速度、海拔和最高海拔等数据。"), {}, {}},
        {QStringLiteral("   可以。进入“发现”，选择“附近轨迹”，在地图上选择一个地点，即可按距离由近到远列出该地点附近的所有轨迹。"), {}, {}},
        {QStringLiteral("   从2.4版本开始可以。进入工具箱，选择“手绘轨迹”，在地图上依次点选各个点即可连成轨迹，点选得越密，轨迹线越准确。"), {}, {}},
        {QStringLiteral("可以。地图界面左侧下方有一个"), QStringLiteral("label_point_icon.png"),
         QStringLiteral("标注显示开关，点击即可显示或隐藏轨迹上的标注点。没有标注点的轨迹不显示这个开关。")},
        {QStringLiteral("   进入“发现”，选择“发现兴趣点”，默认使用当前位置，也可以拖动地图选择位置；然后编辑兴趣点信息，可添加图片、语音或视频附件，最后点击右上角确定即可收藏。"), {}, {}},
        {QStringLiteral("   已经备份的兴趣点永远不会丢失。没有备份的兴趣点，从2.1.0版本开始卸载应用时也会保留本地数据。建议您升级到最新版本并及时备份。"), {}, {}},
        {QStringLiteral("   可以。打开兴趣点详情，勾选“加载到地图”即可在地图上显示；取消勾选即可隐藏。"), {}, {}},
        {QStringLiteral("   可以。在“我的兴趣点”列表中长按任意一项即可进入批量模式，可以批量显示到地图、隐藏、删除或备份。"), {}, {}},
        {QStringLiteral("可以的，在“发现兴趣点”界面点击"), QStringLiteral("label_coord_icon.png"),
         QStringLiteral("就可以通过输入经纬度的方式定位兴趣点。")},
        {QStringLiteral("   两个应用的账号是通用的，可以相互认证。只有使用轨迹云、上传轨迹和备份兴趣点时需要认证，认证一次后会被记住。"), {}, {}},
        {QStringLiteral("   几乎所有功能都可以离线使用，只有上传、推荐轨迹和附近轨迹需要联网。在线地图需要联网，已下载的离线地图则不需要。"), {}, {}},
        {QStringLiteral("   在菜单中进入“离线地图”，选择需要的城市下载即可。"), {}, {}},
        {QStringLiteral("   可以。在任意一个应用中下载过的离线地图，两个应用都可以使用。"), {}, {}},
        {QStringLiteral("   设置目的地后，指南针会多出一根绿色指针，指示目的地的方位并显示距离。如果手机没有方向传感器，指针以正北为参照，使用时请把手机转向正北方向。"), {}, {}},
        {QStringLiteral("   指南针的度数是手机朝向与正北方向之间的夹角。"), {}, {}},
        {QStringLiteral("   进入工具箱，选择“目的地”。有三种设置方式：拖动地图选点、输入经纬度、选择兴趣点，后两种在“更多”按钮中。"), {}, {}},
        {QStringLiteral("   路线指引可以选择一条已保存的历史轨迹作为参考路线，也可以使用系统自动规划的路线。"), {}, {}},
        {QStringLiteral("   预先设置一个地点，到达该地点时手机会响铃提醒，例如提醒您在公交车站下车。"), {}, {}},
        {QStringLiteral("   在地图上按住任意一点2秒，即可显示该点与您之间的直线距离以及它的经纬度；如需步行距离，可以使用工具箱中的测距工具。"), {}, {}},
        {QStringLiteral("   在高楼和遮挡物附近GPS信号会发生漂移，手机硬件也会有影响。在开阔的地方、天气晴朗时记录的数据会更准确。"), {}, {}},
        {QStringLiteral("   进入运动，点击左上角的历史，选择一条记录，在运动详情的底部点击“保存为轨迹”即可。"), {}, {}},
        {QStringLiteral("   进入运动，点击历史，选择一条记录，点击运动详情右上角的按钮，选择分享平台即可。轨迹和运动记录可以分享到新浪微博、腾讯微博、微信好友和微信朋友圈。"), {}, {}},
    };
    return list;
}
