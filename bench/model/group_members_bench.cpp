// Loading and searching the members of a group of 1,000, against parsing the
// same answer with QJsonDocument alone: the load (decoding the body, reading
// the group and its member records, filling the member list) and a search
// over it should cost at most three times the parse. The answer is the fake
// backend's own for a group of 1,000 members, a third of them with pictures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonDocument>

#include "../bench_iterations.h"
#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "backend_state.h"
#include "group/group_rules.h"
#include "json_views.h"
#include "lists/group_member_list_model.h"
#include "reply.h"

namespace {

constexpr int kMembers = 1000;

QByteArray servedMembers() {
  fake::BackendState state;
  QStringList ids;
  for (int i = 0; i < kMembers; ++i) {
    fake::User user;
    user.firstName = QStringLiteral("Member%1").arg(i);
    user.lastName = i % 2 ? QStringLiteral("Sharma") : QStringLiteral("Rao");
    user.mobileNo = QStringLiteral("9%1").arg(100000000 + i * 7919);
    user.countryCode = QStringLiteral("+91");
    if (i % 3 == 0) user.profileImage = QStringLiteral("/files/profile/%1.png").arg(i);
    ids.append(state.users.add(user).id);
  }
  const QString owner = ids.takeFirst();
  const fake::Group& group = state.groups.create(QStringLiteral("Everyone"), owner, ids, 1'700'000'000'000);
  return fake::Reply::json(
             fake::succeeded(QStringLiteral("Group members fetched successfully"), fake::groupJson(group, state)))
      .body;
}

const QByteArray& answer() {
  static const QByteArray bytes = servedMembers();
  return bytes;
}

void parseOnly(benchmark::State& state) {
  answer();  // made before the clock runs
  for (auto _ : state) {
    QJsonDocument document = QJsonDocument::fromJson(answer());
    benchmark::DoNotOptimize(document);
  }
}

void loadAndSearch(benchmark::State& state) {
  const QString contentType = QStringLiteral("application/json; charset=utf-8");
  answer();
  for (auto _ : state) {
    const QString body = decodeAnswerBody(answer(), contentType);
    const QByteArray utf8 = isUtf8AnswerBody(contentType) ? answer() : QByteArray();
    const membermodel group = group_rules::readGroup(requireJson(parseJsonAnswer(body, utf8)));
    GroupMemberListModel model;
    model.setMembers(group.groupMembersList.value_or(QList<GroupMembersList>()));
    if (model.rowCount() != kMembers) state.SkipWithError("the group is not the size made");
    model.setQuery(QStringLiteral("98"));
    model.setQuery(QStringLiteral("member12"));
    model.setQuery(QString());
    benchmark::DoNotOptimize(model.rowCount());
  }
}

}  // namespace

BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond)->Apply(benchIterations);
BENCHMARK(loadAndSearch)->Unit(benchmark::kMillisecond)->Apply(benchIterations);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
