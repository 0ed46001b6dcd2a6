// A friend list of 5,000 people filed by pinyin initial, as the blocked users and the
// friend lists group them on every change, and the filter the search runs on every keystroke.

#include "Base/Text/RankingIndexGrouping.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int kFriends = 5000;

// Chinese names from common surnames and given characters, with a Latin name every fifth.
QStringList friendNames()
{
    const QString surnames = QString::fromUtf8("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐曾单乐查");
    const QString given = QString::fromUtf8("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华");
    const QStringList latin = {QStringLiteral("Ann"), QStringLiteral("bob"), QStringLiteral("Carla"),
                               QStringLiteral("dave"), QStringLiteral("Eve"), QStringLiteral("9Lives")};
    QStringList names;
    names.reserve(kFriends);
    for (int i = 0; i < kFriends; ++i) {
        if (i % 5 == 4)
            names.append(latin.at(i % latin.size()) + QString::number(i));
        else
            names.append(QString(surnames.at(i % surnames.size())) + given.at(i % given.size()) +
                         given.at((i / given.size()) % given.size()));
    }
    return names;
}

void BM_GroupFriendsByInitial(benchmark::State &state)
{
    const QStringList names = friendNames();
    RankingIndexGrouping grouping;
    for (auto _ : state) {
        grouping.regroup(names);
        benchmark::DoNotOptimize(grouping.sectionCount());
    }
    state.SetItemsProcessed(state.iterations() * kFriends);
}
BENCHMARK(BM_GroupFriendsByInitial)->Unit(benchmark::kMillisecond);

// "zhang" typed a letter at a time over a grouped list: one filter per keystroke.
void BM_FilterFriendsPerKeystroke(benchmark::State &state)
{
    const QStringList names = friendNames();
    RankingIndexGrouping grouping;
    grouping.regroup(names);
    grouping.filter(QStringLiteral("z")); // the search keys are built once per grouping
    const QString typed = QStringLiteral("zhang");
    for (auto _ : state) {
        for (int length = 1; length <= typed.size(); ++length)
            benchmark::DoNotOptimize(grouping.filter(typed.left(length)));
    }
    state.SetItemsProcessed(state.iterations() * typed.size());
}
BENCHMARK(BM_FilterFriendsPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv);
}
